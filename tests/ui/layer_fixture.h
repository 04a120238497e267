#pragma once
// A layer over an 800x600 background picture on a virtual clock, with
// helpers to paint and read single pixels.
#include <cstring>

#include "fake_ui_window.h"
#include "graphics/surface.h"
#include "platform/clock.h"
#include "ui/layer/sys_menu.h"

#include <gtest/gtest.h>

class LayerMenu : public CSysMenu {
public:
    using CSysMenu::CSysMenu;
    void SetNow(uint32_t now) { m_dwNow = now; }
    const Rect& Dirty() const { return m_rcDirty; }
    bool IsDirty() const { return m_bDirty != 0; }
    int32_t AtlasWidth() const { return m_nAtlasWidth; }
    int32_t AtlasHeight() const { return m_nAtlasHeight; }
    const LayerMover& Mover(int i) const { return m_Movers[i]; }
};

inline uint32_t PixelAt(const CSurface& s, int x, int y) {
    uint32_t p;
    std::memcpy(&p, s.Row(y) + size_t(x) * 4, 4);
    return p & 0x00FFFFFFu;
}

inline void PutPixel(CSurface& s, int x, int y, uint32_t bgr) {
    std::memcpy(s.Row(y) + size_t(x) * 4, &bgr, 4);
}

// Blue, green, red as the surface stores them, read as one little-endian word.
inline uint32_t Bgr(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(b) | uint32_t(g) << 8 | uint32_t(r) << 16; }

struct LayerFixture : testing::Test {
    LayerFixture() {
        platform::SetClockSource(&clock);
        background.Create32Bit(800, 600, false);
        // Every pixel of the background tells where it is.
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) PutPixel(background, x, y, Pattern(x, y));
        window.background = &background;
        // As every menu does: layer 0 is the picture on screen.
        EXPECT_TRUE(menu.BindStageSurface(0, LAYER_BACKGROUND));
    }
    ~LayerFixture() override { platform::SetClockSource(nullptr); }

    static uint32_t Pattern(int x, int y) { return uint32_t(x) << 10 | uint32_t(y); }

    // A layer of a solid colour with a full alpha plane.
    void SolidLayer(int layer, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        ASSERT_TRUE(menu.CreateLayer(layer, w, h));
        ASSERT_TRUE(menu.FillLayer(layer, r, g, b, 255));
    }

    platform::VirtualClock clock{1000};
    CSurface background;
    FakeUiWindow window;
    LayerMenu menu{window};
};
