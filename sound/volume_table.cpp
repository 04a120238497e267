#include "sound/volume_table.h"

#include <cmath>

namespace {

struct Anchor {
    int level;
    int32_t value;
};
constexpr Anchor ANCHORS[] = {{0, -10000}, {1, -7000},  {3, -6000},   {7, -5000},  {15, -4000},
                              {31, -3000}, {63, -2000}, {127, -1000}, {191, -500}, {255, 0}};

// Linear between the anchors, halves rounded away from zero, in exact integers.
std::array<int32_t, VOLUME_LEVELS> MakeVolumeTable() {
    std::array<int32_t, VOLUME_LEVELS> t{};
    for (size_t a = 0; a + 1 < std::size(ANCHORS); ++a) {
        const Anchor lo = ANCHORS[a], hi = ANCHORS[a + 1];
        const int span = hi.level - lo.level;
        for (int level = lo.level; level <= hi.level; ++level) {
            int64_t num = int64_t(lo.value) * span + int64_t(hi.value - lo.value) * (level - lo.level);
            int64_t q = num / span, r = num % span;
            if (2 * (r < 0 ? -r : r) >= span) q += num < 0 ? -1 : 1;
            t[level] = int32_t(q);
        }
    }
    // Two stored entries never followed the rule; games were mixed against them.
    t[147] = -843;
    t[218] = -290;
    return t;
}

std::array<int32_t, FADE_STEPS> MakeFadeCurve() {
    std::array<int32_t, FADE_STEPS> t{};
    for (int i = 3; i <= 497; ++i) t[i] = int32_t(1000.0L * std::log(static_cast<long double>(i) / 500.0L));
    t[0] = -10000;
    t[1] = -6224;
    t[2] = -5526;
    t[498] = -3;
    t[499] = 0;
    return t;
}

}  // namespace

const std::array<int32_t, VOLUME_LEVELS> VOLUME_TABLE = MakeVolumeTable();
const std::array<int32_t, FADE_STEPS> FADE_CURVE = MakeFadeCurve();

// Built from the rule, not copied, so a global instance never sees an unfilled table.
CVolumeTable::CVolumeTable() {
    const auto table = MakeVolumeTable();
    for (int i = 0; i < VOLUME_LEVELS; ++i) m_table[i] = table[i];
}
