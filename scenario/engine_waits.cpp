#include "app/core/frame_timer.h"
#include "app/core/game_app.h"
#include "app/core/input_state.h"
#include "app/core/virtual_keys.h"
#include "platform/host.h"
#include "resources/save_file.h"
#include "scenario/data/bit_table.h"
#include "scenario/data/flag_array.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"
#include "scenario/data/var_array.h"

namespace {

// Ids beyond 2^24 would make the mark table grow by gigabytes.
constexpr uint32_t MAX_MARK_ID = 1u << 24;
constexpr uint32_t MAX_MESSAGE_FLAGS = 1u << 24;

bool AltHeld() {
    const platform::Host* host = platform::GetHost();
    return host && host->IsKeyDown(VK_MENU);
}

}  // namespace

void CScenarioEngine::RegisterWaitCommands() {
    m_dispatch[0x8d] = &CScenarioEngine::CmdWaitInput;
    m_dispatch[0xbd] = &CScenarioEngine::CmdSetWaitCursors;
    m_dispatch[0xa3] = &CScenarioEngine::CmdTestReadMark;
    m_dispatch[0xa4] = &CScenarioEngine::CmdSetReadMark;
    m_dispatch[0xa5] = &CScenarioEngine::CmdAllocMessageFlags;
    m_dispatch[0xa7] = &CScenarioEngine::CmdGetMessageFlag;
    m_dispatch[0xf1] = &CScenarioEngine::CmdWait;
    m_dispatch[0xfa] = &CScenarioEngine::CmdStartStopwatch;
    m_dispatch[0xfb] = &CScenarioEngine::CmdWaitStopwatch;
    m_dispatch[0xfc] = &CScenarioEngine::CmdGetStopwatch;
    m_dispatch[0xff] = &CScenarioEngine::CmdHalt;
}

void CScenarioEngine::ShowCursor(int id) {
    if (m_pWindow) m_pWindow->SetNormalCursor(id);
}

// The engine stays busy for good: nothing resumes state 0xff.
bool CScenarioEngine::CmdHalt() { return true; }

void CScenarioEngine::EndWait() {
    m_bInterruptPending = 0;
    if (m_pWindow) {
        m_pWindow->SetRightClickMenu(false);
        m_pWindow->SetQuickSaveEnabled(false);
    }
    Resume();
}

void CScenarioEngine::InterruptWait() {
    switch (m_nState) {
    case WAIT_CLICK:
    case WAIT_AUTO:
    case WAIT_AUTO_VOICE:
    case WAIT_INPUT:
    case 0x8d: Resume(); break;
    default: m_bInterruptPending = 1; break;
    }
}

void CScenarioEngine::FlushInput() {
    m_nClickLatch = 0;
    m_nKeyLatch = 0;
    m_nSpareLatch = 0;
}

bool CScenarioEngine::IsAdvanceRequested() {
    if (!m_pWindow || !theInput) return false;
    const bool enter = theInput->IsPressed(VK_RETURN);
    const bool left = theInput->IsPressed(VK_LBUTTON);
    bool result = false;
    // Enter counts on its release; Alt+Enter switches the display mode instead.
    if (m_nKeyLatch == 0) m_nKeyLatch = enter ? (AltHeld() ? 2 : 1) : 0;
    else if (!enter) {
        result = m_nKeyLatch == 1;
        m_nKeyLatch = 0;
    }
    // A click counts on the release of a press made during the wait.
    if (m_nClickLatch == 0) {
        if (left) m_nClickLatch = 1;
    } else if (!left) {
        result = true;
    }
    if (result) FlushInput();
    return result;
}

void CScenarioEngine::SetAutoDeadline() {
    // The shown character count comes from message window 0 once the stage reports it.
    const uint32_t chars = 20;
    const uint32_t speed = theSaveFile.Header().autoAdvance;
    const uint32_t delay = speed == 0 ? 0 : (chars / 2) * speed * 20 / 2;
    m_dwAutoStart = theFrameTimer.m_dwNow;
    m_dwAutoDeadline = m_dwAutoStart + delay;
}

bool CScenarioEngine::CmdWaitInput() {
    const uint8_t mode = FetchByte();
    FetchValue();  // the time is read and not used
    FlushInput();
    m_dwAutoDeadline = 0;
    if (m_bInterruptPending) {
        theApp.m_bBacklogOn = 1;
        EndWait();
        return true;
    }
    if (mode == 0) {
        ShowCursor(m_waitCursors[0]);
        m_nState = WAIT_CLICK;
        return true;
    }
    if (m_bQuickSaveInWaits && m_pWindow) {
        m_pWindow->SetQuickSaveEnabled(true);
        m_pWindow->SetQuickLoadEnabled(true);
    }
    theApp.m_bBacklogOn = 1;
    if (IsSkipActive()) {
        ShowCursor(m_waitCursors[2]);
        EndWait();
        return true;
    }
    if (m_bAutoMode) {
        SetAutoDeadline();
        ShowCursor(m_waitCursors[1]);
        m_nState = m_sound.GetVoiceState() ? WAIT_AUTO_VOICE : WAIT_AUTO;
        m_nInputHold = 1;
        return true;
    }
    ShowCursor(m_waitCursors[0]);
    m_nState = WAIT_INPUT;
    m_nInputHold = 1;
    return true;
}

bool CScenarioEngine::PollInputWait() {
    if (IsSkipActive()) {
        ShowCursor(m_waitCursors[2]);
        EndWait();
        return true;
    }
    if (m_bAutoMode) {
        // With a voice only its end is awaited: the wait command cleared the deadline.
        if (m_sound.GetVoiceState()) {
            m_nState = WAIT_AUTO_VOICE;
        } else {
            SetAutoDeadline();
            m_nState = WAIT_AUTO;
        }
        ShowCursor(m_waitCursors[1]);
        m_nInputHold = 1;
        return false;
    }
    if (!m_nInputHold) {
        if (!IsAdvanceRequested()) return false;
        EndWait();
        return true;
    }
    if (theInput && !theInput->IsPressed(VK_LBUTTON)) {
        m_nClickLatch = 0;
        m_nInputHold = 0;
    }
    return false;
}

bool CScenarioEngine::PollAutoWait(uint32_t now) {
    if (!m_bAutoMode && !(theApp.m_bVoiceOn == 1 && theApp.m_bTextOn == 0)) {
        ShowCursor(m_waitCursors[0]);
        m_nState = WAIT_INPUT;
        m_nInputHold = 1;
    }
    if (IsSkipActive()) {
        ShowCursor(m_waitCursors[2]);
        EndWait();
        return true;
    }
    if (!m_nInputHold) {
        if (IsAdvanceRequested()) {
            EndWait();
            return true;
        }
        if (int32_t(now - m_dwAutoDeadline) < 0) return false;
        // The voice's slot is watched by the sound system; its end resumes through
        // the per-pass update, so here the deadline alone counts.
        EndWait();
        return true;
    }
    if (theInput && theInput->IsPressed(VK_LBUTTON)) return false;
    const uint32_t delay = m_dwAutoDeadline - m_dwAutoStart;
    m_dwAutoStart = now;
    m_dwAutoDeadline = now + delay;
    m_nClickLatch = 0;
    m_nInputHold = 0;
    return false;
}

bool CScenarioEngine::PollClickWait() {
    if (!IsAdvanceRequested()) return false;
    EndWait();
    return true;
}

bool CScenarioEngine::CmdSetWaitCursors() {
    for (int& id : m_waitCursors) id = FetchValue();
    Resume();
    return true;
}

bool CScenarioEngine::CmdTestReadMark() {
    const uint32_t id = FetchDword();
    Resume();
    if (m_bMarkPending || id >= MAX_MARK_ID) return true;
    const bool read = m_pMarks->Get(int(id));
    m_nPendingMark = id;
    m_bMarkPending = 1;
    // A mark seen before requests read skip, the same bit the player's
    // read-skip command sets; with bit 0 from the message window it skips.
    SetReadSkip(read);
    if (read) m_bSkipMode = 0;
    return true;
}

bool CScenarioEngine::CmdSetReadMark() {
    Resume();
    if (!m_bMarkPending) return true;
    m_pMarks->Set(int(m_nPendingMark), true);
    m_bMarkPending = 0;
    return true;
}

bool CScenarioEngine::CmdAllocMessageFlags() {
    const uint32_t count = FetchDword();
    Resume();
    if (count >= MAX_MESSAGE_FLAGS || !m_pMessageFlags->Resize(int(count) + 1) || !LoadMessageFlags(*m_pMessageFlags, theSaveFile)) {
        Fail("メッセージフラグの確保に失敗しました。");
    }
    return true;
}

bool CScenarioEngine::CmdGetMessageFlag() {
    const uint16_t var = FetchWord();
    const int32_t index = FetchValue();
    Resume();
    uint8_t f = m_pMessageFlags->Get(index) ? 1 : 0;
    if (GetReadSkipFlags() & 2) f = uint8_t(f + 2);
    SetReadSkipFlags(f);
    m_pVars->Set(var, f);
    return true;
}

void CScenarioEngine::StartTimer(int32_t ms) {
    // A negative time waits not at all (never about 49 days).
    m_dwWaitDeadline = theFrameTimer.m_dwNow + uint32_t(ms < 0 ? 0 : ms);
    m_nState = WAIT_TIMER;
}

bool CScenarioEngine::CmdWait() {
    const int32_t time = FetchValue();
    m_nStopwatchOffset = 0;
    m_dwStopwatchBase = theFrameTimer.m_dwNow;
    StartTimer(time);
    return true;
}

bool CScenarioEngine::CmdStartStopwatch() {
    m_nStopwatchOffset = FetchValue();
    m_dwStopwatchBase = theFrameTimer.m_dwNow;
    Resume();
    return true;
}

bool CScenarioEngine::CmdWaitStopwatch() {
    const int32_t time = FetchValue();
    const int64_t target = int64_t(m_nStopwatchOffset) + (time < 0 ? 0 : time);
    m_dwWaitDeadline = m_dwStopwatchBase + uint32_t(target);
    m_nState = WAIT_TIMER;
    return true;
}

bool CScenarioEngine::CmdGetStopwatch() {
    const uint16_t var = FetchWord();
    Resume();
    m_pVars->Set(var, int32_t(uint32_t(m_nStopwatchOffset) + theFrameTimer.m_dwNow - m_dwStopwatchBase));
    return true;
}
