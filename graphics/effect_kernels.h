#pragma once
// Per-row kernels of the colour fades, the crossfade and the rule-mask transitions.
// Pixels are 4 bytes, blue first; the fourth byte of a result is not significant.
// Each has a plain path and SSE2 and AVX2 ones with the same bytes, run on the pixel
// kernels' path (SetPixelPath).
#include <cstddef>
#include <cstdint>

// One checkerboard half of a row: pixel x is written when (x + phase) is odd.
// Fade: channel c of the picture becomes (colour_c (255 - w) + c w) / 255.
void FadeColourRow(uint8_t* dst, const uint8_t* picture, size_t n, unsigned phase, const uint8_t colour[3],
                   unsigned w);
// Crossfade: channel becomes old - old a / 255 + new a / 255.
void CrossfadeRow(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, size_t n, unsigned phase,
                  unsigned alpha);

// The rule transitions' weights per mask value: each channel becomes
// (new weightNew[m] + old weightOld[m]) >> 8, with weightNew + weightOld at most 256.
struct RuleWeights {
    // Each weight four times over, one per byte of a pixel.
    uint64_t lanesNew[256];
    uint64_t lanesOld[256];
    // Both weights in one word, the new one in the low half: one load per pixel.
    uint32_t both[256];
    // Each weight's low byte, and its high one (1 for 256), for the AVX-512 path's byte
    // lookups of 64 mask values at once.
    uint8_t newLow[256], newHigh[256], oldLow[256], oldHigh[256];
    // Where the weights follow from the mask value in a few byte operations (the soft and
    // hard edges), the AVX2 path works them out sixteen at a time instead of reading the
    // tables; the tables always hold the same weights.
    enum class Form : uint8_t { Table, Soft, Hard };
    Form form = Form::Table;
    // Soft: weightNew = clamp(m' + raise - lower, 0, 255), 0 for m = 0, where m' is m or,
    // inverted, 256 - m; weightOld = 255 - weightNew.
    bool invert = false;
    uint8_t raise = 0, lower = 0;
    // Hard: all new where uint8(m - from) <= span, else all old.
    uint8_t from = 0, span = 0;
    void Set(unsigned m, unsigned weightNew, unsigned weightOld) {
        lanesNew[m] = uint64_t(weightNew) * 0x0001000100010001ull;
        lanesOld[m] = uint64_t(weightOld) * 0x0001000100010001ull;
        both[m] = weightNew | weightOld << 16;
        newLow[m] = uint8_t(weightNew), newHigh[m] = uint8_t(weightNew >> 8);
        oldLow[m] = uint8_t(weightOld), oldHigh[m] = uint8_t(weightOld >> 8);
    }
};
void RuleBlendRow(uint8_t* dst, const uint8_t* oldRow, const uint8_t* newRow, const uint8_t* mask, size_t n,
                  const RuleWeights& weights);

// The weights of one rule-transition frame: variant 0 a soft edge at level
// acc x 1024 / t1 - 512, variant 1 a hard edge at acc x 256 / t1, variant 2 every
// pixel fading over t1 after t2 per mask step. invert lets low mask values go first.
void SetRuleWeights(RuleWeights& weights, int32_t variant, int64_t acc, int64_t t1, bool invert, int64_t t2);
