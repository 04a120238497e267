#pragma once
#include <cstdint>

namespace platform {

// The runtime's one pseudo-random sequence: 15-bit values 0..32767, the same
// sequence for the same seed. Seeded once at start; scenarios, transitions and
// choice shuffles all draw from it in turn.
void SeedRandom(uint32_t seed);
int Random();

}  // namespace platform
