#include "resources/save_file.h"
#include "scenario/data/flag_array.h"
#include "scenario/scenario_engine.h"
#include "scenario/data/var_array.h"

#include <algorithm>

// The global areas live in sections of the save file; every write goes
// through the save file, which keeps a section inside its own bytes. Without
// a usable save file the player was told once at start that nothing of this
// session is kept, so these commands then do nothing and say nothing.

bool CScenarioEngine::CmdSaveGlobalFlags() {
    const uint16_t first = FetchWord();
    const uint16_t last = FetchWord();
    Resume();
    if (!theSaveFile.IsOpen()) return true;
    if (!theSaveFile.PrepareGlobalFlags(m_pFlags->StoredRangeSize(first, last))) {
        ShowNotice("フラグの保存に失敗しました。");
        return true;
    }
    if (!m_pFlags->WriteRange(theSaveFile.MutableSectionData(SECTION_GLOBAL_FLAGS), first, last) ||
        !theSaveFile.WriteDirectory())
        ShowNotice("フラグの保存に失敗しました。");
    return true;
}

bool CScenarioEngine::CmdLoadGlobalFlags() {
    const uint16_t first = FetchWord();
    const uint16_t last = FetchWord();
    Resume();
    if (theSaveFile.SectionExists(SECTION_GLOBAL_FLAGS)) m_pFlags->ReadRange(theSaveFile.SectionData(SECTION_GLOBAL_FLAGS), first, last);
    else m_pFlags->SetRange(first, last, 0);
    return true;
}

bool CScenarioEngine::CmdOpenGlobalArea() {
    const uint16_t flags = FetchWord();
    const uint16_t vars = FetchWord();
    Resume();
    if (!theSaveFile.IsOpen() || m_nGlobalFlags >= 1 || m_nGlobalVars >= 1) return true;
    uint16_t flagCount = m_nGlobalFlags, varCount = m_nGlobalVars;
    if (theSaveFile.OpenGlobalArea(flags, vars, flagCount, varCount) == CSaveFile::GlobalAreaResult::Failed) {
        ShowNotice("保存領域の確保に失敗しました。");
        return true;
    }
    m_nGlobalFlags = flagCount;
    m_nGlobalVars = varCount;
    return true;
}

bool CScenarioEngine::CmdSaveGlobalRange() {
    GlobalRange(true);
    return true;
}

bool CScenarioEngine::CmdLoadGlobalRange() {
    GlobalRange(false);
    return true;
}

void CScenarioEngine::GlobalRange(bool save) {
    const int32_t areaIndex = FetchValue();
    const int32_t index = FetchValue();
    int32_t count = FetchValue();
    const uint8_t kind = FetchByte();
    Resume();
    const int section = kind == 0 ? SECTION_GLOBAL_FLAGS : SECTION_GLOBAL_VARS;
    if (!theSaveFile.SectionExists(section)) return;
    if (kind > 1) {
        ShowNotice(save ? "フラグ・変数の保存に失敗しました。" : "フラグ・変数のロードに失敗しました。");
        return;
    }
    const int32_t areaCount = kind == 0 ? m_nGlobalFlags : m_nGlobalVars;
    if (areaIndex < 0 || areaIndex >= areaCount || count <= 0) return;
    count = std::min<int64_t>(count, int64_t(areaCount) - areaIndex);
    const int first = index, last = int(std::min<int64_t>(int64_t(index) + count - 1, INT32_MAX));
    if (save) {
        auto area = theSaveFile.MutableSectionData(section);
        if (kind == 0) m_pFlags->PatchRange(area, first, last, areaIndex);
        else m_pVars->WriteRange(area, first, last, areaIndex);
        if (!theSaveFile.WriteDirectory()) ShowNotice("フラグ・変数の保存に失敗しました。");
    } else {
        const auto area = theSaveFile.SectionData(section);
        if (kind == 0) m_pFlags->ReadRangeAt(area, first, last, areaIndex);
        else m_pVars->ReadRange(area, first, last, areaIndex);
    }
}
