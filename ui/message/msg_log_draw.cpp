// Drawing one log entry for the backlog screen: the speaker's name, then each
// piece of text between size codes on a row of its own.
#include "core/game_app.h"
#include "core/sjis_text.h"
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "ui/message/msg_log.h"
#include "ui/message/msg_log_codes.h"
#include "ui/ui_window.h"

namespace {

// The stage's text style, which the backlog's text takes while it draws.
class StageStyle {
public:
    explicit StageStyle(CScreen* stage) : m_pStage(stage) {
        if (m_pStage) {
            m_bSavedBold = m_pStage->IsFontBold();
            m_bSavedItalic = m_pStage->IsFontItalic();
        }
    }
    // Later stage text keeps the style the scenario gave the stage.
    ~StageStyle() {
        if (m_pStage) m_pStage->SetFontStyle(m_bSavedBold, m_bSavedItalic);
    }
    // A copy would set the saved style back a second time, perhaps in the middle of the drawing.
    StageStyle(const StageStyle&) = delete;
    StageStyle& operator=(const StageStyle&) = delete;

    // The style is kept here as well, so MakeFont builds a font that matches what the stage was
    // last told, and works without a stage.
    void Set(bool bold, bool italic) {
        m_bBold = bold;
        m_bItalic = italic;
        if (m_pStage) m_pStage->SetFontStyle(bold, italic);
    }
    bool MakeFont(CFont& font, int32_t height) const {
        return font.Create(height, m_bBold ? FW_HEAVY : FW_NORMAL, m_bItalic, theApp.GetFontRec());
    }

private:
    CScreen* m_pStage;
    bool m_bSavedBold = true, m_bSavedItalic = false;
    bool m_bBold = false, m_bItalic = false;
};

// 0xFF8040 gives red 255, green 128 and blue 64; bits above the low 24 are dropped.
ColorRef FromRgbValue(uint32_t rgb) { return MakeRgb(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)); }

void DrawShadowed(CSurface& target, int32_t x, int32_t y, ColorRef colour, ColorRef shadow, const CFont& font,
                  const std::string& text) {
    // A page drawn into a layer with an alpha plane keeps its smooth edges there.
    if (target.AlphaPlane())
        target.DrawTextAA(x, y, colour, shadow, font, font.Height(), text, true);
    else
        target.DrawTextShadow(x, y, colour, shadow, font, font.Height(), text, true);
}

}  // namespace

// The y passed in is the row of the name. Each piece moves down one row before it is drawn, so the
// first text stands at y + rowStep whether there is a name or not. Entry numbers are those of the
// last BuildPages.
bool CMsgLog::DrawPage(int32_t entry, int32_t x, int32_t y, CSurface* target, Rect*, int32_t baseHeight,
                       uint32_t textColour, uint32_t shadowColour, int32_t, int32_t extraGap) {
    const int32_t first = EntryFirstLine(entry);
    if (first < 0 || !target) return false;
    const ColorRef colour = FromRgbValue(textColour);
    const ColorRef shadow = FromRgbValue(shadowColour);
    StageStyle style(m_window.Stage());
    CFont font;

    const MsgLogLine& head = m_Lines[first];
    // Slot 0 is not taken as a name and an empty slot gives null; either way the entry is drawn
    // without one.
    const char* name = head.nFace > 0 ? StringSlot(head.nFace) : nullptr;
    if (name) {
        style.Set(true, false);
        if (style.MakeFont(font, baseHeight)) DrawShadowed(*target, x + 1, y + 1, colour, shadow, font, name);
    }
    // Without this the text would take the bold of the name.
    style.Set(false, false);

    const int32_t rowStep = baseHeight + extraGap;
    for (int i = first;;) {
        const std::string& text = m_Lines[i].text;
        if (!MsgLogHasText(text)) {
            y += rowStep;
        } else {
            int32_t size = MSG_LOG_BASE_SIZE;
            int32_t pieceX = x;
            int32_t shift = 0;
            std::string piece;
            const auto drawPiece = [&] {
                if (piece.empty()) return;
                y += rowStep;
                // baseHeight is the height for size 28, so with a baseHeight of 20 a piece of size
                // 14 is drawn at 10.
                if (style.MakeFont(font, size * baseHeight / MSG_LOG_BASE_SIZE))
                    DrawShadowed(*target, pieceX + 1, y + 1, colour, shadow, font, piece);
                pieceX += shift;
                shift = 0;
                piece.clear();
            };
            for (size_t at = 0; at < text.size();) {
                int32_t codeSize = 0;
                if (ReadMsgLogCode(text, at, codeSize)) {
                    // The text collected so far belongs to the old size, so it is drawn before
                    // size changes.
                    drawPiece();
                    size = codeSize;
                    at += MSG_LOG_CODE_BYTES;
                    continue;
                }
                const size_t n = size_t(GetSjisCharLength(text.c_str() + at));
                piece.append(text, at, n);
                // At size 28 a two-byte character moves the next piece 14 to the right and a
                // one-byte character 7; at size 14 nothing is added.
                shift += (size - 14) * int32_t(n) / 2;
                at += n;
            }
            drawPiece();
        }
        // Tested before the step, since the line after m_nCurrent can be the oldest one in the
        // ring.
        if (i == m_nCurrent) break;
        i = (i + 1) % MSG_LOG_LINES;
        // The entry's own first line carries a start mark too, so marks are looked at only after a
        // step.
        if (m_Lines[i].bEntryStart || m_Lines[i].bPendingStart) break;
    }
    return true;
}
