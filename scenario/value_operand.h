#pragma once
// Value operands: a signed 30-bit number (bit 29 is its sign); bit 31 makes it
// a variable number, bit 30 asks for a random number below it.
#include <cstdint>

constexpr uint32_t VALUE_VARIABLE_BIT = 0x80000000u;
constexpr uint32_t VALUE_RANDOM_BIT = 0x40000000u;
constexpr int32_t VALUE_MIN = -(1 << 29);
constexpr int32_t VALUE_MAX = (1 << 29) - 1;

struct ValueOperand {
    bool variable = false;
    bool random = false;
    int32_t number = 0;  // the sign-extended low 30 bits
};

constexpr ValueOperand SplitValueOperand(uint32_t raw) {
    const uint32_t low = raw & 0x3fffffffu;
    const uint32_t extended = (low & 0x20000000u) ? (low | 0xc0000000u) : low;
    return {(raw & VALUE_VARIABLE_BIT) != 0, (raw & VALUE_RANDOM_BIT) != 0, int32_t(extended)};
}

// number must lie in VALUE_MIN..VALUE_MAX.
constexpr uint32_t MakeValueOperand(int32_t number, bool variable = false, bool random = false) {
    return (uint32_t(number) & 0x3fffffffu) | (variable ? VALUE_VARIABLE_BIT : 0u) | (random ? VALUE_RANDOM_BIT : 0u);
}
