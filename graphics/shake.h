#pragma once
// The state of a screen shake: the picture moved back and forth by a fixed
// shift a number of times, the uncovered bands black.
#include <cstdint>

enum QuakePhase : uint8_t {
    QUAKE_STILL = 0,       // not moved yet
    QUAKE_RIGHT_DOWN = 1,  // shifted right and down
    QUAKE_LEFT_UP = 2,     // shifted left and up
};

struct QuakeState {
    int32_t count = 0;
    int32_t dx = 0, dy = 0;
    int32_t duration = 0;
    uint32_t nextStep = 0;
    uint8_t phase = QUAKE_STILL;
    int32_t cycles = 0;
    int32_t bandX = 0, bandY = 0;
};
