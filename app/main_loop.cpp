#include "app/main_loop.h"

#include <algorithm>

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "app/main_wnd.h"
#include "platform/clock.h"
#include "platform/host.h"

namespace {
// While inactive nothing runs; wake now and then all the same.
constexpr int INACTIVE_WAIT_MS = 100;
// A pass that found nothing to do sleeps until its next deadline, an event or a
// sound's end, but never longer than this.
constexpr uint32_t LONGEST_IDLE_WAIT_MS = 100;
// What a pass that ran costs on a virtual clock: about what one pass takes on a
// slow machine, so that a scenario that never waits still sees its time pass,
// while the few hundred instructions between a game's waits stay within a millisecond.
constexpr uint32_t PASS_COST_US = 1;

bool HasMainWindow() { return theMainWnd && theMainWnd->HasWindow(); }
}  // namespace

bool DeliverEvents(platform::Host& host, MainLoopState& state) {
    platform::HostEvent event;
    while (HasMainWindow() && host.PollEvent(event)) {
        theMainWnd->HandleEvent(event);
        state.idleCount = 0;
    }
    return HasMainWindow();
}

bool RunOnePass(platform::Host& host, MainLoopState& state, const std::function<void()>& beforePass) {
    state.waitMs = 0;
    if (!HasMainWindow() || !DeliverEvents(host, state)) return false;
    if (beforePass) beforePass();
    if (!theApp.OnIdle(state.idleCount++)) {
        state.idleCount = 0;
        state.waitMs = INACTIVE_WAIT_MS;
    } else if (HasMainWindow() && theMainWnd->IsIdleWaiting()) {
        state.waitMs = int(std::min(theMainWnd->IdleWaitMs(theFrameTimer.m_dwNow), LONGEST_IDLE_WAIT_MS));
    } else {
        platform::ChargeWork(PASS_COST_US);
    }
    return true;
}

void WaitAfterPass(platform::Host& host, MainLoopState& state) {
    platform::HostEvent event;
    if (state.waitMs > 0 && host.WaitEvent(event, state.waitMs) && theMainWnd) theMainWnd->HandleEvent(event);
}

void RunMainLoop(platform::Host& host, const std::function<void()>& beforePass) {
    MainLoopState state;
    while (RunOnePass(host, state, beforePass)) WaitAfterPass(host, state);
}
