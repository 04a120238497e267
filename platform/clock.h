#pragma once
// Milliseconds from a monotonic base, and sleeping. The headless host swaps
// in a virtual clock that moves only when the program sleeps or waits, so a
// loop that waits on the clock must sleep (SleepMs) rather than spin.
#include <atomic>
#include <cstdint>

namespace platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint32_t NowMs() = 0;
    virtual void SleepMs(uint32_t ms) = 0;
    // Work done without waiting: real time has passed by itself; a virtual clock moves by it.
    virtual void ChargeWork(uint32_t) {}
};

// Milliseconds since an arbitrary base; wraps like a 32-bit counter.
uint32_t NowMs();
void SleepMs(uint32_t ms);
// Counts microseconds of work that did not wait, so that under a virtual clock a
// loop that never sleeps still sees time pass.
void ChargeWork(uint32_t microseconds);
// Replaces the clock (null gives the real one back).
void SetClockSource(ClockSource* source);

// A clock that advances only when told to, when the program sleeps, or by the
// work charged to it (whole milliseconds of it; the rest waits for more). The
// music player's threads read it too, so its time is atomic; work is charged
// from one thread.
class VirtualClock : public ClockSource {
public:
    explicit VirtualClock(uint32_t start = 1) : m_now(start) {}
    uint32_t NowMs() override { return m_now.load(std::memory_order_relaxed); }
    void SleepMs(uint32_t ms) override { m_now.fetch_add(ms, std::memory_order_relaxed); }
    void ChargeWork(uint32_t microseconds) override {
        m_workUs += microseconds;
        if (m_workUs < 1000) return;
        m_now.fetch_add(m_workUs / 1000, std::memory_order_relaxed);
        m_workUs %= 1000;
    }
    void Advance(uint32_t ms) { m_now.fetch_add(ms, std::memory_order_relaxed); }
    void Set(uint32_t now) { m_now.store(now, std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> m_now;
    uint64_t m_workUs = 0;
};

}  // namespace platform
