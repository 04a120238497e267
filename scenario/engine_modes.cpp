#include "core/game_app.h"
#include "scenario/scenario_engine.h"

// Skip mode (menu, button bar, system value 8), Ctrl skip, Shift (read skip
// while held) and the read-skip flags: bit 0 the current message was read
// before, bit 1 read skip requested.

bool CScenarioEngine::IsSkipActive() const { return GetReadSkipFlags() == 3 || IsSkipping(false); }

bool CScenarioEngine::IsSkipping(bool strict) const {
    if (!strict && m_bCtrlSkip) return true;
    return m_bSkipMode != 0;
}

void CScenarioEngine::SetSkipMode(bool on) {
    m_bSkipMode = on ? 1 : 0;
    if (on) m_nReadSkip &= uint8_t(~2);
}

void CScenarioEngine::StopSkipByClick() {
    if (theApp.m_SysSettings[SYS_CLICK_ENDS_SKIP] == 0) return;
    m_bSkipMode = 0;
    m_nReadSkip &= uint8_t(~2);
}

// Letting Ctrl go also ends skip mode, however that was switched on.
void CScenarioEngine::SetCtrlSkip(bool on) {
    m_bCtrlSkip = on ? 1 : 0;
    if (on) m_nReadSkip &= uint8_t(~2);
    else m_bSkipMode = 0;
}

void CScenarioEngine::SetShiftSkip(bool on) {
    // A repeated report of the same key state must do nothing, or a held Shift would keep stopping
    // the voice.
    if ((m_bShiftHeld != 0) == on) return;
    m_bShiftHeld = on ? 1 : 0;
    if (on) {
        m_bSkipMode = 0;
        StopVoiceSound();
    } else {
        m_nReadSkip &= uint8_t(~2);
    }
}

bool CScenarioEngine::IsReadSkipping(bool strict) const {
    if (!strict && m_bShiftHeld && !m_bCtrlSkip && (m_nReadSkip & 1)) return true;
    return GetReadSkipFlags() == 3;
}

void CScenarioEngine::SetReadSkip(bool on) {
    if (on) m_nReadSkip |= 2;
    else m_nReadSkip &= uint8_t(~2);
}

uint8_t CScenarioEngine::GetReadSkipFlags() const {
    // Held Shift is merged in here and not stored: with m_nReadSkip 1 it gives 3, read skip
    // active, unless Ctrl skip is on.
    return uint8_t(m_nReadSkip | (m_bShiftHeld && !m_bCtrlSkip ? 2 : 0));
}

void CScenarioEngine::SetReadSkipFlags(uint8_t flags) {
    m_nReadSkip = flags;
    if (flags & 2) m_bSkipMode = 0;
}
