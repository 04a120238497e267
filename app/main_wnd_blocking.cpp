/*
 * Waits for a blocking loop while pumping host events, answering false once the window is closing
 * or gone.
 */
#include "app/main_wnd.h"
#include "platform/clock.h"
#include "platform/host.h"

bool CMainWnd::WaitInBlockingLoop(uint32_t ms) {
    if (m_bClosing || !HasWindow()) return false;
    platform::Host* host = platform::GetHost();
    if (!host) {
        platform::SleepMs(ms);
        return true;
    }
    return !host->PumpEvents(int(ms));
}
