#include "scenario/scenario_engine.h"

#include "core/system_messages.h"
#include "resources/file_names.h"
#include "resources/file_set.h"
#include "graphics/screen.h"
#include "state/read_mark_set.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_cipher.h"

bool CScenarioEngine::LoadFailed(const std::string& name) {
    Fail(LoadFailedMessage(name));
    return false;
}

bool CScenarioEngine::LoadScenario(std::string_view requested) {
    if (m_nNesting < m_debugFlags.size()) m_debugFlags[m_nNesting] = 0;
    std::string name(requested);
    AppendDefaultExt(name, ".isf");

    std::vector<uint8_t> file;
    if (!m_pFileSet || !m_pFileSet->ReadWholeEntry(name, file)) return LoadFailed(name);

    // Parsed apart from the running scenario, which stays until the new one is good.
    ScenarioImage image;
    switch (ParseScenarioFile(std::move(file), theScenarioCipher, name, image)) {
    case ScenarioFileError::None: break;
    case ScenarioFileError::Refused:
        Fail(MSG_SCENARIO_REFUSED, true);
        return false;
    case ScenarioFileError::DebugMode:
        if (m_nNesting < m_debugFlags.size()) m_debugFlags[m_nNesting] = 1;
        Fail(MSG_DEBUG_SCENARIO_REFUSED, true);
        return LoadFailed(name);
    default: return LoadFailed(name);
    }

    m_image = std::move(image);
    m_strName = name;
    m_nPc = 0;
    m_bPcReplaced = 1;
    m_reader = OperandReader({});
    // The windows print from the old code, which is gone now.
    if (CScreen* stage = m_pWindow ? m_pWindow->Stage() : nullptr) stage->AbortAllMessages();
    if (m_pReadMarks) SelectReadMarks();
    return true;
}

// The read marks name a scenario as the game's own files do: by its name
// with the extension, cut to 13 bytes. A longer name is kept under that cut
// form only when it begins no other scenario's name: shared marks would let
// read skip pass over text that one of them never showed.
void CScenarioEngine::SelectReadMarks() {
    const std::string_view key = std::string_view(m_strName).substr(0, READ_MARK_NAME_FIELD);
    std::string owner;
    if (key.size() < m_strName.size() && (!m_pFileSet || FindNameByPrefix(*m_pFileSet, key, owner) != PrefixMatch::One)) {
        m_pReadMarks->Deselect();
        return;
    }
    m_pReadMarks->Select(key, m_image.messageCount);
}
