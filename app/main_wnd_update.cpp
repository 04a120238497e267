#include <algorithm>

#include "core/game_app.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "app/main_wnd.h"
#include "graphics/screen.h"
#include "scenario/scenario_engine.h"
#include "ui/layer/sys_menu_manager.h"
#include "sound/cd_audio.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"

namespace {
// The frame tick runs when more than this has passed since the last one.
constexpr uint32_t FRAME_MS = 17;
}  // namespace

void CMainWnd::OnFrameTick(uint32_t, uint32_t) {
    if (!IsVisible() || IsMinimized()) return;
    int x = 0, y = 0;
    // A button let go outside the window must not stay pressed.
    if (!GetCursorClientPos(x, y) && theInput) {
        theInput->Release(VK_LBUTTON);
        theInput->Release(VK_RBUTTON);
    }
}

// Menus run only while the application is active; their moves follow the game clock.
void CMainWnd::UpdateMenus(uint32_t now) {
    if (!m_bActive) return;
    if (m_pMenuMgr) m_pMenuMgr->Update(now);
    // The message windows' reveal and waits, and their button bars.
    if (m_pScreen) m_pScreen->TickWindows();
}

uint32_t CMainWnd::IdleWaitMs(uint32_t now) const {
    // Minimised or hidden, a pass does nothing until the window comes back.
    if (!IsVisible() || IsMinimized()) return WAIT_FOR_EVENTS;
    // An animation, a sound fade and a pending wait move on every pass.
    const CSoundDevice* device = m_pSound ? m_pSound->GetDevice() : nullptr;
    if (IsAnimationPlaying() || m_bPendingWait || (device && device->IsAnyFading())) return 1;
    static_assert(CScenarioEngine::WAIT_FOR_EVENTS == WAIT_FOR_EVENTS);
    static_assert(MSG_WAIT_FOR_EVENTS == WAIT_FOR_EVENTS);
    static_assert(MENU_WAIT_FOR_EVENTS == WAIT_FOR_EVENTS);
    // Under a menu the engine and the message windows stand still: the menu on top says what is due.
    const bool underMenu = IsAnyMenuOpen();
    uint32_t wait = underMenu   ? m_pMenuMgr->UpdateWaitMs(now)
                    : m_pEngine ? m_pEngine->IdleWaitMs(now)
                                : WAIT_FOR_EVENTS;
    if (CMsgWindowSetBase* windows = m_pScreen && !underMenu ? m_pScreen->MsgWindows() : nullptr) {
        const uint32_t forWindows = windows->IdleWaitMs(now);
        // The message and choice commands wait for the windows alone.
        const int32_t state = m_pEngine ? m_pEngine->GetState() : CScenarioEngine::ENGINE_START;
        const bool onWindows = state == 0x2b || state == 0x2c || state == 0xd6 || state == 0x18;
        wait = onWindows ? forWindows : std::min(wait, forWindows);
    }
    // A scroll moves on every pass, a shake at its next step.
    if (const uint32_t tick = m_pScreen ? m_pScreen->TickWaitMs(now) : 0) wait = std::min(wait, tick);
    // A CD fade steps on every pass too, as a sound fade does.
    if (m_pCdAudio && m_pCdAudio->IsFading()) return 1;
    // A latched button with the cursor outside is let go by the next frame tick.
    int x = 0, y = 0;
    if (theInput && (theInput->IsPressed(VK_LBUTTON) || theInput->IsPressed(VK_RBUTTON)) && !GetCursorClientPos(x, y)) {
        const int32_t untilTick = int32_t(theApp.m_dwLastFrameTick + FRAME_MS + 1 - now);
        wait = std::min(wait, uint32_t(std::max(untilTick, 1)));
    }
    return wait;
}
