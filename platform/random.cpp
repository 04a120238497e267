#include "platform/random.h"

#include <atomic>

namespace platform {
namespace {
// The classic runtime's linear congruential sequence, so scenarios that draw
// random numbers see the same values for the same seed.
std::atomic<uint32_t> g_state{1};
}  // namespace

void SeedRandom(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

int Random() {
    uint32_t state = g_state.load(std::memory_order_relaxed);
    state = state * 214013u + 2531011u;
    g_state.store(state, std::memory_order_relaxed);
    return int((state >> 16) & 0x7FFFu);
}

}  // namespace platform
