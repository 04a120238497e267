#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "graphics/screen.h"
#include "platform/host.h"
#include "resources/save_file.h"
#include "state/bit_table.h"
#include "state/flag_array.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"
#include "state/var_array.h"
#include "sound/sound_device.h"

#include <algorithm>

namespace {

bool AltHeld() {
    const platform::Host* host = platform::GetHost();
    return host && host->IsKeyDown(VK_MENU);
}

}  // namespace

int CScenarioEngine::WindowsShowState() const {
    CScreen* stage = m_pWindow ? m_pWindow->Stage() : nullptr;
    return stage ? stage->GetWindowsShowState() : MSG_SHOW_NONE;
}

void CScenarioEngine::ShowCursor(int id) {
    if (m_pWindow) m_pWindow->SetNormalCursor(id);
}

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
    // The more window 0 shows, the longer the player is given to read it.
    CScreen* stage = m_pWindow ? m_pWindow->Stage() : nullptr;
    const uint32_t chars = std::max<uint32_t>(stage ? stage->GetShownCharCount() : 0, 20);
    const uint32_t speed = theSaveFile.Header().autoAdvance;
    const uint32_t delay = speed == 0 ? 0 : (chars / 2) * speed * 20 / 2;
    m_dwAutoStart = theFrameTimer.m_dwNow;
    m_dwAutoDeadline = m_dwAutoStart + delay;
}

bool CScenarioEngine::AutoDeadlineReached(uint32_t now) const {
    // The wait command clears the deadline to 0: reached whatever the clock says.
    return m_dwAutoDeadline == 0 || int32_t(now - m_dwAutoDeadline) >= 0;
}

bool CScenarioEngine::PollInputWait() {
    if (WindowsShowState() == MSG_SHOW_HIDDEN) {
        FlushInput();
        return false;
    }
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
    if (WindowsShowState() == MSG_SHOW_HIDDEN) {
        FlushInput();
        return false;
    }
    if (!m_bAutoMode && !(theApp.m_bVoiceOn == 1 && theApp.TextOn() == 0)) {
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
        if (!AutoDeadlineReached(now)) return false;
        // A voiced line is heard to its end before the auto wait moves on.
        CSoundDevice* device = SoundDevice();
        if (m_sound.GetVoiceState() != VOICE_NONE && device) {
            if (device->IsPlaying(SLOT_VOICE)) return false;
            m_sound.SetChannelState(SLOT_VOICE, CHANNEL_LOADED);
        }
        EndWait();
        return true;
    }
    if (theInput && theInput->IsPressed(VK_LBUTTON)) return false;
    // A cleared deadline has no delay to restart: it stays cleared, awaiting the voice alone.
    if (m_dwAutoDeadline != 0) {
        const uint32_t delay = m_dwAutoDeadline - m_dwAutoStart;
        m_dwAutoStart = now;
        m_dwAutoDeadline = now + delay;
    }
    m_nClickLatch = 0;
    m_nInputHold = 0;
    return false;
}

uint32_t CScenarioEngine::IdleWaitMs(uint32_t now) const {
    auto until = [now](uint32_t deadline) { return uint32_t(std::max<int32_t>(int32_t(deadline - now), 1)); };
    switch (m_nState) {
    case WAIT_TIMER: return until(m_dwWaitDeadline);
    case WAIT_AUTO:
    case WAIT_AUTO_VOICE:
        // Held, the wait goes on when the button is let go: an event.
        return m_nInputHold ? WAIT_FOR_EVENTS : until(m_dwAutoDeadline);
    case WAIT_INPUT:
    case WAIT_CLICK:
    case 0xff: return WAIT_FOR_EVENTS;
    default: break;
    }
    // A command that waits for a sound effect or the voice goes on at the sound's end.
    if (m_nState >= 0 && (m_sound.GetWaitedSe() >= 0 || m_sound.GetVoiceState() == VOICE_WAITED))
        return WAIT_FOR_EVENTS;
    // Any other wait is looked at every millisecond.
    return 1;
}

bool CScenarioEngine::PollClickWait() {
    if (WindowsShowState() == MSG_SHOW_HIDDEN) {
        FlushInput();
        return false;
    }
    if (!IsAdvanceRequested()) return false;
    EndWait();
    return true;
}

