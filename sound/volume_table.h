#pragma once
// The two attenuation tables of the sound code, in hundredths of a decibel
// (-10000 is silence): user levels 0..255 to attenuations, and the logarithmic
// curve the music fades follow.
#include <array>
#include <cstdint>

constexpr int VOLUME_LEVELS = 256;
constexpr int FADE_STEPS = 500;

extern const std::array<int32_t, VOLUME_LEVELS> VOLUME_TABLE;
extern const std::array<int32_t, FADE_STEPS> FADE_CURVE;

// An object holding the values of VOLUME_TABLE.
class CVolumeTable {
public:
    CVolumeTable();
    // The entry of the level's low 8 bits.
    int32_t Lookup(int level) const { return m_table[uint8_t(level)]; }

private:
    int32_t m_table[VOLUME_LEVELS];
};
