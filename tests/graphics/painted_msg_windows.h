#pragma once
// One message window as the stage draws it: a rectangle of the window mixed half
// and half with a colour, as a half-transparent frame would be, so a window drawn
// twice over the same picture shows a different colour than one drawn once.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/surface.h"
#include "tests/scenario_stage/fake_msg_windows.h"

class PaintedMsgWindows : public FakeMsgWindows {
public:
    PaintedMsgWindows(Rect where, uint32_t colour) : FakeMsgWindows(m_Calls), m_Where(where), m_Colour(colour) {}

    void DrawAll(CSurface& dest, Point destPoint, const Rect& area) override {
        const Rect part = IntersectRects(area, m_Where);
        for (int32_t y = part.top; y < part.bottom; ++y) {
            for (int32_t x = part.left; x < part.right; ++x) {
                const int32_t dx = destPoint.x + x - area.left, dy = destPoint.y + y - area.top;
                if (dx < 0 || dy < 0 || dx >= dest.Width() || dy >= dest.Height()) continue;
                uint8_t* p = dest.Row(dy) + size_t(dx) * 4;
                for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] / 2 + ((m_Colour >> (8 * c)) & 0xFF) / 2);
            }
        }
    }

    // The colour a pixel p of the picture shows under the window, drawn once.
    uint32_t Over(uint32_t p) const {
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) out |= ((((p >> (8 * c)) & 0xFF) / 2 + ((m_Colour >> (8 * c)) & 0xFF) / 2) << (8 * c));
        return out;
    }

private:
    std::vector<std::string> m_Calls;
    Rect m_Where;
    uint32_t m_Colour;
};
