#include "tools/menus/menu_label_pen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/font/fonts.h"
#include "platform/sjis.h"
#include "tools/menus/menu_canvas.h"

namespace tools {
namespace {

// Small characters stay plain and without a shadow, else they run together;
// dark ink stands out from a light panel without one.
constexpr int32_t LARGEST = 22, SMALLEST = 10, SMALLEST_BOLD = 18, MARGIN = 4;
constexpr uint32_t DARK_INK = 0x101010, LIGHT_INK = 0xFFFFFF, DIM_INK = 0x8C8C8C;

// A lead byte and the byte after it make one code, so はい gives 0x82CD and 0x82A2; a lead byte that
// ends the text stands alone.
std::vector<uint16_t> CharacterCodes(std::string_view utf8) {
    const std::string sjis = platform::Utf8ToSjis(utf8);
    std::vector<uint16_t> codes;
    for (size_t i = 0; i < sjis.size(); ++i) {
        const auto b = uint8_t(sjis[i]);
        if (platform::IsSjisLeadByte(b) && i + 1 < sjis.size()) {
            codes.push_back(uint16_t(b << 8 | uint8_t(sjis[++i])));
        } else {
            codes.push_back(b);
        }
    }
    return codes;
}

// The weights add up to 1000, so the limit is a brightness of 140 out of 255: 0xE0D0B0 gives
// 209136 and counts as light.
bool IsLight(uint32_t rgb) {
    const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    return 299 * r + 587 * g + 114 * b > 140000;
}

}  // namespace

MenuLabelPen::MenuLabelPen() : m_face(platform::FindFontFace("MS Gothic")) {}

void MenuLabelPen::Write(MenuCanvas& canvas, const MenuBox& box, std::string_view utf8, uint32_t panel,
                         Align align, bool dimmed) const {
    if (!m_face) return;
    const std::vector<uint16_t> codes = CharacterCodes(utf8);
    const int32_t room = box.w - 2 * MARGIN;
    platform::GlyphStyle style{std::min(LARGEST, box.h * 3 / 4), false, false};
    style.bold = style.cellHeight >= SMALLEST_BOLD;
    auto width = [&] {
        int32_t w = 0;
        for (uint16_t c : codes) w += platform::GetGlyph(*m_face, style, c).advance;
        return w;
    };
    while (style.cellHeight > SMALLEST && width() > room) {
        --style.cellHeight;
        style.bold = style.cellHeight >= SMALLEST_BOLD;
    }
    const uint32_t ink = dimmed ? DIM_INK : IsLight(panel) ? DARK_INK : LIGHT_INK;
    const int32_t top = box.y + (box.h - style.cellHeight) / 2;
    const int32_t left = align == LEFT ? box.x + MARGIN : box.x + (box.w - width()) / 2;
    auto draw = [&](int32_t offset, uint32_t rgb) {
        int32_t x = left;
        for (uint16_t c : codes) {
            const platform::GlyphBitmap& g = platform::GetGlyph(*m_face, style, c);
            for (int32_t gy = 0; gy < g.height; ++gy)
                for (int32_t gx = 0; gx < g.width; ++gx) {
                    const int32_t px = x + g.left + gx + offset, py = top + g.top + gy + offset;
                    const bool inside = px >= box.x && px < box.x + box.w && py >= box.y && py < box.y + box.h;
                    if (inside && g.bits[size_t(gy) * size_t(g.width) + size_t(gx)]) canvas.Fill({px, py, 1, 1}, rgb);
                }
            x += g.advance;
        }
    };
    if (style.bold && ink == LIGHT_INK) draw(1, DARK_INK);
    draw(0, ink);
}

}  // namespace tools
