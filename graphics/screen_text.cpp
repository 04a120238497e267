// The stage's text: font settings, word-wrapped blocks, text at a point,
// numbers, and the stage text stream.
#include <algorithm>
#include <cstring>

#include "core/game_app.h"
#include "core/text_code_table.h"
#include "graphics/font.h"
#include "graphics/number_format.h"
#include "graphics/screen.h"
#include "graphics/stage_text_stream.h"
#include "graphics/stage_window.h"
#include "graphics/text_advance.h"

namespace {

// Draws what a stage text stream asks for along one line.
class StageTextDrawer : public CStageTextSink {
public:
    // The colour is a pointer to the caller's three bytes, not a copy, so a colour change inside a
    // stream outlasts the drawer. DrawTextStream passes m_TextColour, which later text then uses.
    StageTextDrawer(CScreen& screen, CSurface& surface, const CFont& font, int32_t x, int32_t y, uint8_t* colour,
                    int32_t size, bool smooth)
        : m_screen(screen), m_surface(surface), m_font(font), m_x(x), m_y(y), m_colour(colour), m_size(size),
          m_bSmooth(smooth) {}

    int32_t X() const { return m_x; }

    void SetColour(uint8_t r, uint8_t g, uint8_t b) override {
        m_colour[0] = r;
        m_colour[1] = g;
        m_colour[2] = b;
    }
    // Each drawer starts with the switch off, so a stream that leaves it on does not affect the
    // next one.
    void ToggleFixedAdvance() override { m_bFixed = !m_bFixed; }
    void DrawNumber(uint16_t variable, uint8_t width, uint8_t zeroPad, uint8_t halfWidth) override {
        const std::string digits = m_screen.FormatNumber(variable, width, zeroPad != 0, halfWidth != 0);
        Draw(digits);
    }
    void DrawChar(const char* bytes, int count) override { Draw(std::string_view(bytes, size_t(count))); }

private:
    // Draws at the current x and moves it on by the advance DrawText returns, so characters and
    // numbers follow one another on the line.
    void Draw(std::string_view text) {
        // The switch holds only while this stream's characters are drawn.
        const int old = SetFixedAdvance(m_bFixed ? 1 : 0);
        const ColorRef colour = MakeRgb(m_colour[0], m_colour[1], m_colour[2]);
        const int32_t advance = m_surface.DrawText(m_x, m_y, colour, m_font, m_size, text, m_bSmooth);
        SetFixedAdvance(old);
        m_x = ClampToInt32(int64_t(m_x) + advance);
    }

    CScreen& m_screen;
    CSurface& m_surface;
    const CFont& m_font;
    int32_t m_x, m_y;
    uint8_t* m_colour;
    int32_t m_size;
    bool m_bSmooth;
    bool m_bFixed = false;
};

}  // namespace

void CScreen::SetFontSize(int32_t size) {
    // A size below the minimum is ignored and the old one stays, while one above the maximum is
    // cut down to it.
    if (size >= FONT_MIN_HEIGHT) m_nFontSize = std::min(size, FONT_MAX_HEIGHT);
}

void CScreen::SetFontStyle(bool bold, bool italic) {
    m_bFontBold = bold ? 1 : 0;
    m_bFontItalic = italic ? 1 : 0;
}

void CScreen::SetTextBlockLayout(int32_t wrap, int32_t continuationLine, int32_t indent, int32_t maximum,
                                 bool smooth) {
    m_TextLayout = MakeTextBlockLayout(wrap, continuationLine, indent, maximum, smooth);
}

// The text is wrapped by the layout last set with SetTextBlockLayout and drawn into the slot line
// by line. The area touched is repainted once, after the last line.
void CScreen::DrawTextBlock(int32_t slot, int32_t x, int32_t y, std::string_view text) {
    uint32_t s;
    if (!WrappedSlot(slot, s) || !m_pSlots[s] || !text.data()) return;
    CFont font;
    font.CreateStage(m_nFontSize, m_bFontBold != 0, m_bFontItalic != 0);
    const std::vector<std::string> lines = WrapTextBlock(text, m_TextLayout);
    // Lines stand two pixels further apart than the font size: at size 24 and y = 100, the third
    // line is drawn at y = 152.
    const int64_t lineHeight = int64_t(m_nFontSize) + 2;
    // Holds the largest width estimate, taken from a line's byte count: 10 bytes at size 24 count
    // as (10 / 2 + 1) * 24 = 144.
    int64_t widest = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        m_pSlots[s]->DrawText(x, ClampToInt32(y + lineHeight * int64_t(k)), TextColour(), font, m_nFontSize, lines[k],
                              m_TextLayout.smooth);
        // Generous beside the advances, so overhangs of italic and bold are inside.
        widest = std::max(widest, (int64_t(lines[k].size()) / 2 + 1) * m_nFontSize);
    }
    // No lines means nothing was drawn, so nothing is repainted.
    if (lines.empty()) return;
    RepaintSlotRect(s, {ClampToInt32(int64_t(x) - 2), ClampToInt32(int64_t(y) - 2), ClampToInt32(x + widest + 2),
                        ClampToInt32(y + lineHeight * int64_t(lines.size()) + 2)});
}

bool CScreen::DrawTextAt(CSurface* surface, int32_t x, int32_t y, const char* text, bool smooth, Rect* outRect,
                         int32_t size, uint32_t colour, bool bold) {
    return DrawTextCore(surface, x, y, text, smooth, outRect, size, colour, bold, 0, 0);
}

bool CScreen::DrawTextCore(CSurface* surface, int32_t x, int32_t y, const char* text, bool smooth, Rect* outRect,
                           int32_t size, uint32_t colour, bool bold, int32_t spacing, int32_t extraHeight) {
    // outRect is required even if the caller has no use for it, and it is left untouched when this
    // returns false.
    if (!surface || !text || !outRect) return false;
    // The clamped size is used for the font, the drawing and the reported rectangle alike, so the
    // three agree when the caller's size is out of range.
    size = std::clamp(size, FONT_MIN_HEIGHT, FONT_MAX_HEIGHT);
    CFont font;
    font.Create(size, bold ? FW_HEAVY : FW_NORMAL, m_bFontItalic != 0, theApp.GetFontRec());
    // The text ends at its first zero byte. The colour below is packed with red in the high byte:
    // 0xFF8000 gives red 255, green 128, blue 0.
    const std::string_view s(text);
    surface->DrawTextSpaced(x, y, MakeRgb(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)), font, size, s,
                            smooth, spacing);
    *outRect = {x, y, ClampToInt32(x + int64_t(s.size()) * size), ClampToInt32(int64_t(y) + size + extraHeight)};
    return true;
}

void CScreen::DrawTextStream(int32_t slot, int32_t x, int32_t y, const uint8_t* stream, size_t length) {
    uint32_t s;
    if (!WrappedSlot(slot, s) || !m_pSlots[s]) return;
    CFont font;
    font.CreateStage(m_nFontSize, m_bFontBold != 0, m_bFontItalic != 0);
    // The drawer receives what the reader finds in the stream and keeps the running x, so the
    // stream is drawn on a single line without wrapping.
    StageTextDrawer drawer(*this, *m_pSlots[s], font, x, y, m_TextColour, m_nFontSize, m_TextLayout.smooth);
    ReadStageTextStream(stream, length, TextCodeTable, drawer);
    // drawer.X() is now the end of the last character, so the repaint spans from the start of the
    // text to there, one line high, with two pixels added on each side.
    RepaintSlotRect(s, {ClampToInt32(int64_t(x) - 2), ClampToInt32(int64_t(y) - 2),
                        ClampToInt32(int64_t(drawer.X()) + 2), ClampToInt32(int64_t(y) + m_nFontSize + 2)});
}

// Without a window the variable counts as 0 and is still formatted, so the caller gets a number in
// the requested layout.
std::string CScreen::FormatNumber(int32_t variable, int32_t width, bool zeroPad, bool halfWidth) {
    const int32_t value = m_pWindow ? m_pWindow->VariableValue(variable) : 0;
    return FormatNumberText(value, width, zeroPad, halfWidth, theLanguage);
}
