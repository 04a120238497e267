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
};

// Milliseconds since an arbitrary base; wraps like a 32-bit counter.
uint32_t NowMs();
void SleepMs(uint32_t ms);
// Replaces the clock (null gives the real one back).
void SetClockSource(ClockSource* source);

// A clock that advances only when told to or when the program sleeps. The
// music player's threads read it too, so its time is atomic.
class VirtualClock : public ClockSource {
public:
    explicit VirtualClock(uint32_t start = 1) : m_now(start) {}
    uint32_t NowMs() override { return m_now.load(std::memory_order_relaxed); }
    void SleepMs(uint32_t ms) override { m_now.fetch_add(ms, std::memory_order_relaxed); }
    void Advance(uint32_t ms) { m_now.fetch_add(ms, std::memory_order_relaxed); }
    void Set(uint32_t now) { m_now.store(now, std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> m_now;
};

}  // namespace platform
