#pragma once
#include <algorithm>
#include <cstdint>

// Coordinates come from game data, so sums and differences are taken in 64 bits and clamped.
inline constexpr int32_t ClampToInt32(int64_t v) {
    return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

// Rectangles are left, top, right, bottom with right and bottom exclusive.
struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return ClampToInt32(int64_t(right) - left); }
    int32_t Height() const { return ClampToInt32(int64_t(bottom) - top); }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const Rect&) const = default;
};

struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

inline Rect NormalizeRect(Rect r) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

// An empty intersection is {0, 0, 0, 0}.
inline Rect IntersectRects(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    return r.IsEmpty() ? Rect{} : r;
}

inline Rect OffsetRect(Rect r, int64_t dx, int64_t dy) {
    return {ClampToInt32(r.left + dx), ClampToInt32(r.top + dy), ClampToInt32(r.right + dx),
            ClampToInt32(r.bottom + dy)};
}

// GDI colour values keep red in the low byte.
using ColorRef = uint32_t;
inline constexpr ColorRef MakeRgb(uint8_t r, uint8_t g, uint8_t b) {
    return ColorRef(r) | ColorRef(g) << 8 | ColorRef(b) << 16;
}
