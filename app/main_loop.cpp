#include "app/main_loop.h"

#include "app/core/game_app.h"
#include "app/main_wnd.h"
#include "platform/host.h"

namespace {
// While inactive nothing runs; wake now and then all the same.
constexpr int INACTIVE_WAIT_MS = 100;
// A pass that found nothing to do waits this long for an event at most.
constexpr int IDLE_WAIT_MS = 1;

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
        state.waitMs = IDLE_WAIT_MS;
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
