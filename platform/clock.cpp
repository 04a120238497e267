/*
 * Forwards the free clock functions to a replaceable ClockSource, or to the steady clock while
 * none is set. The source is not owned: it must outlive its last use by any thread.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

class RealClock : public ClockSource {
public:
    // Milliseconds of the monotonic clock (time since boot), cut to 32 bits as
    // a multimedia timer's are.
    uint32_t NowMs() override {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        // Wraps after about 49.7 days, so compare times by unsigned difference.
        return uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }
    void SleepMs(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

RealClock& Real() {
    static RealClock clock;
    return clock;
}

std::atomic<ClockSource*> g_source{nullptr};

ClockSource& Current() {
    // Loaded once, so the null test and the use see the same pointer.
    ClockSource* s = g_source.load(std::memory_order_acquire);
    return s ? *s : Real();
}

}  // namespace

uint32_t NowMs() { return Current().NowMs(); }
void SleepMs(uint32_t ms) { Current().SleepMs(ms); }
void ChargeWork(uint32_t microseconds) { Current().ChargeWork(microseconds); }
void SetClockSource(ClockSource* source) { g_source.store(source, std::memory_order_release); }

}  // namespace platform
