#include "app/main_loop.h"

#include "app/game_app.h"
#include "app/main_wnd.h"
#include "platform/host.h"

namespace {
// While inactive nothing runs; wake now and then all the same.
constexpr int INACTIVE_WAIT_MS = 100;
// A pass that found nothing to do waits this long for an event at most.
constexpr int IDLE_WAIT_MS = 1;
}  // namespace

void RunMainLoop(platform::Host& host, const std::function<void()>& beforePass) {
    long idleCount = 0;
    platform::HostEvent event;
    while (theMainWnd && theMainWnd->HasWindow()) {
        while (theMainWnd->HasWindow() && host.PollEvent(event)) {
            theMainWnd->HandleEvent(event);
            idleCount = 0;
        }
        if (!theMainWnd->HasWindow()) break;
        if (beforePass) beforePass();
        if (!theApp.OnIdle(idleCount++)) {
            if (host.WaitEvent(event, INACTIVE_WAIT_MS)) theMainWnd->HandleEvent(event);
            idleCount = 0;
        } else if (theMainWnd->HasWindow() && theMainWnd->IsIdleWaiting()) {
            if (host.WaitEvent(event, IDLE_WAIT_MS)) theMainWnd->HandleEvent(event);
        }
    }
}
