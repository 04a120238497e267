#pragma once
// Text-drawing tests: the language globals (tests/support), a stage font, and
// the ink a drawing left on a surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/font.h"
#include "graphics/surface.h"
#include "tests/support/text_globals.h"

inline CFont StageFont(int32_t size, bool bold = false, bool italic = false) {
    CFont font;
    EXPECT_TRUE(font.CreateStage(size, bold, italic)) << "the Japanese font must be installed";
    return font;
}

inline uint32_t PixelAt(const CSurface& s, int x, int y) {
    uint32_t v;
    std::memcpy(&v, s.Row(y) + x * 4, 4);
    return v & 0x00FFFFFF;
}

// The pixel value a colour reference gives: blue in the low byte.
inline uint32_t PixelFor(ColorRef c) {
    return uint32_t(uint8_t(c >> 16)) | uint32_t(uint8_t(c >> 8)) << 8 | uint32_t(uint8_t(c)) << 16;
}

inline std::unique_ptr<CSurface> FilledSurface(int w, int h, uint8_t r, uint8_t g, uint8_t b, bool alpha = false,
                                               uint8_t alphaValue = 0) {
    auto s = std::make_unique<CSurface>();
    s->Create32Bit(w, h, alpha);
    s->Clear(r, g, b);
    if (alpha) {
        s->CreateAlphaPlane(w, h, true);
        std::memset(s->AlphaPlane(), alphaValue, size_t(w) * size_t(h));
    }
    return s;
}

// Where a surface differs from one pixel value.
struct InkBox {
    Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    int count = 0;
};
inline InkBox InkOn(const CSurface& s, uint32_t background, Rect within = {0, 0, INT32_MAX, INT32_MAX}) {
    InkBox ink;
    for (int y = std::max(0, within.top); y < std::min(s.Height(), within.bottom); ++y)
        for (int x = std::max(0, within.left); x < std::min(s.Width(), within.right); ++x)
            if (PixelAt(s, x, y) != background) {
                ink.box.left = std::min(ink.box.left, x);
                ink.box.top = std::min(ink.box.top, y);
                ink.box.right = std::max(ink.box.right, x + 1);
                ink.box.bottom = std::max(ink.box.bottom, y + 1);
                ++ink.count;
            }
    return ink;
}
