#include "platform/close_signal.h"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> g_caught{false};
std::atomic<bool> g_installed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler may only touch a lock-free flag");

void OnCloseSignal(int) { g_caught.store(true, std::memory_order_relaxed); }

}  // namespace

void CatchCloseSignals() {
    if (g_installed.exchange(true)) return;
    struct sigaction action{};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    // Waits for events are timed, so an interrupted one needs no restart to notice the flag.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TakeCloseSignal() { return g_caught.exchange(false, std::memory_order_relaxed); }

}  // namespace platform
