#pragma once
// The 41 sound slots and what each holds.
#include <cstdint>

constexpr int SOUND_SLOT_COUNT = 41;
constexpr int SE_SLOT_COUNT = 32;  // 0-31 the scenario's sound effects
constexpr int SLOT_VOICE = 32;
constexpr int SLOT_BGM = 33;       // forwarded to the music player
constexpr int SLOT_UNUSED = 34;
constexpr int SLOT_SYSTEM_SE = 35; // 35-39 system and menu sounds
constexpr int SLOT_VOICE_TEST = 40;
constexpr int SLOT_COPIES = 4;

struct SoundSlot {
    uint32_t copies[SLOT_COPIES] = {};  // mixer buffers; 1-3 share copy 0's data
    int nCopy = 0;                      // the copy started last
    bool bLoop = false;
    bool bWait = false;
    int nLevel = 0;
    int nFadeLevel = 0;
    uint32_t dwFadeStart = 0;
    uint32_t dwFadeTime = 0;
    bool bFadingOut = false;
    bool bFadingIn = false;
};
