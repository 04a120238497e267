#include "scenario/commands_global.h"
#include "core/system_messages.h"
#include "resources/save_file.h"
#include "state/flag_array.h"
#include "state/var_array.h"
#include "scenario/dispatch_table.h"
#include "scenario/scenario_engine.h"

#include <algorithm>

// The global areas live in sections of the save file; every write goes
// through the save file, which keeps a section inside its own bytes. Without
// a usable save file the player was told once at start that nothing of this
// session is kept, so these commands then do nothing and say nothing.

CGlobalCommands::CGlobalCommands(CScenarioEngine& engine)
    : m_nGlobalFlags(theSaveFile.GetGlobalFlagCount()), m_nGlobalVars(theSaveFile.GetGlobalVarCount()), m_e(engine) {}

void CGlobalCommands::Register(CDispatchTable& table) {
    table.Bind<&CGlobalCommands::CmdSaveGlobalFlags>(0x38, *this);
    table.Bind<&CGlobalCommands::CmdLoadGlobalFlags>(0x39, *this);
    table.Bind<&CGlobalCommands::CmdOpenGlobalArea>(0x48, *this);
    table.Bind<&CGlobalCommands::CmdSaveGlobalRange>(0x49, *this);
    table.Bind<&CGlobalCommands::CmdLoadGlobalRange>(0x4a, *this);
}

bool CGlobalCommands::CmdSaveGlobalFlags() {
    const uint16_t first = m_e.FetchWord();
    const uint16_t last = m_e.FetchWord();
    m_e.Resume();
    if (!theSaveFile.IsOpen()) return true;
    // The section is prepared for the byte size this range needs before its data is taken for
    // writing.
    if (!theSaveFile.PrepareGlobalFlags(m_e.m_pFlags->StoredRangeSize(first, last))) {
        m_e.ShowNotice(MSG_FLAG_SAVE_FAILED);
        return true;
    }
    // The directory is written only if the range went in; either failure gives the same notice.
    if (!m_e.m_pFlags->WriteRange(theSaveFile.MutableSectionData(SECTION_GLOBAL_FLAGS), first, last) ||
        !theSaveFile.WriteDirectory())
        m_e.ShowNotice(MSG_FLAG_SAVE_FAILED);
    return true;
}

bool CGlobalCommands::CmdLoadGlobalFlags() {
    const uint16_t first = m_e.FetchWord();
    const uint16_t last = m_e.FetchWord();
    m_e.Resume();
    // With no saved section the range is cleared to 0, so flags of the running game do not pass
    // for loaded ones.
    if (theSaveFile.SectionExists(SECTION_GLOBAL_FLAGS)) m_e.m_pFlags->ReadRange(theSaveFile.SectionData(SECTION_GLOBAL_FLAGS), first, last);
    else m_e.m_pFlags->SetRange(first, last, 0);
    return true;
}

bool CGlobalCommands::CmdOpenGlobalArea() {
    const uint16_t flags = m_e.FetchWord();
    const uint16_t vars = m_e.FetchWord();
    m_e.Resume();
    // The area is opened once. A size of 1 or more in either member means it already exists, and a
    // later call leaves it as it is.
    if (!theSaveFile.IsOpen() || m_nGlobalFlags >= 1 || m_nGlobalVars >= 1) return true;
    // The call works on copies, so a failed open leaves both members unchanged.
    uint16_t flagCount = m_nGlobalFlags, varCount = m_nGlobalVars;
    if (theSaveFile.OpenGlobalArea(flags, vars, flagCount, varCount) == CSaveFile::GlobalAreaResult::Failed) {
        m_e.ShowNotice(MSG_GLOBAL_AREA_FAILED);
        return true;
    }
    m_nGlobalFlags = flagCount;
    m_nGlobalVars = varCount;
    return true;
}

bool CGlobalCommands::CmdSaveGlobalRange() {
    GlobalRange(true);
    return true;
}

bool CGlobalCommands::CmdLoadGlobalRange() {
    GlobalRange(false);
    return true;
}

// Both directions share the operands and checks; save only picks which way the data moves.
// areaIndex is the place in the save file's area, index the place in the engine's array.
void CGlobalCommands::GlobalRange(bool save) {
    const int32_t areaIndex = m_e.FetchValue();
    const int32_t index = m_e.FetchValue();
    int32_t count = m_e.FetchValue();
    const uint8_t kind = m_e.FetchByte();
    m_e.Resume();
    const int section = kind == 0 ? SECTION_GLOBAL_FLAGS : SECTION_GLOBAL_VARS;
    if (!theSaveFile.SectionExists(section)) return;
    if (kind > 1) {
        m_e.ShowNotice(save ? MSG_RANGE_SAVE_FAILED : MSG_RANGE_LOAD_FAILED);
        return;
    }
    const int32_t areaCount = kind == 0 ? m_nGlobalFlags : m_nGlobalVars;
    if (areaIndex < 0 || areaIndex >= areaCount || count <= 0) return;
    // The count is cut at the end of the area: with 100 entries, areaIndex 90 and count 50, 10 are
    // moved.
    count = std::min<int64_t>(count, int64_t(areaCount) - areaIndex);
    // The range includes its last entry: index 5 and count 10 give 5 to 14. The sum is made in 64
    // bits and capped, so a large index cannot overflow.
    const int first = index, last = int(std::min<int64_t>(int64_t(index) + count - 1, INT32_MAX));
    if (save) {
        auto area = theSaveFile.MutableSectionData(section);
        if (kind == 0) m_e.m_pFlags->PatchRange(area, first, last, areaIndex);
        else m_e.m_pVars->WriteRange(area, first, last, areaIndex);
        if (!theSaveFile.WriteDirectory()) m_e.ShowNotice(MSG_RANGE_SAVE_FAILED);
    } else {
        const auto area = theSaveFile.SectionData(section);
        if (kind == 0) m_e.m_pFlags->ReadRangeAt(area, first, last, areaIndex);
        else m_e.m_pVars->ReadRange(area, first, last, areaIndex);
    }
}
