#pragma once
// A font as text drawing makes them: a cell height, a weight, the italic flag
// and the face of a language's font record. It names a face that the font
// layer keeps open; rendered characters are cached there.
#include <cstdint>
#include <string>
#include <string_view>

struct FontRec;
namespace platform {
class FontFace;
class GlyphSet;
struct GlyphBitmap;
}  // namespace platform

inline constexpr int32_t FONT_MIN_HEIGHT = 1;
// Larger sizes come only from game data, and would make huge bitmaps.
inline constexpr int32_t FONT_MAX_HEIGHT = 256;
inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_HEAVY = 900;

class CFont {
public:
    CFont() = default;
    // height is clamped to FONT_MIN_HEIGHT..FONT_MAX_HEIGHT; false when no face stands for the record's.
    bool Create(int32_t height, int32_t weight, bool italic, const FontRec* rec);
    // The stage's fonts: the current language's record, weight 900 when bold.
    bool CreateStage(int32_t height, bool bold, bool italic);
    // The same font at twice the height and width, for drawing at double resolution.
    CFont Doubled() const;

    bool IsCreated() const { return m_pFace != nullptr; }
    int32_t Height() const { return m_nHeight; }
    bool IsBold() const { return m_bBold; }
    bool IsItalic() const { return m_bItalic; }
    // code: a one-byte character, or lead byte << 8 | trail byte. Null without a face.
    const platform::GlyphBitmap* Glyph(uint16_t code) const;
    // The font's own width of one character (what GDI measures).
    int32_t MeasureChar(uint16_t code) const;
    // Pixels from the top of the cell to the baseline.
    int32_t Ascent() const;

private:
    const platform::GlyphSet& Glyphs() const;

    const platform::FontFace* m_pFace = nullptr;
    // Found at the first character drawn (a font draws many).
    mutable const platform::GlyphSet* m_pGlyphs = nullptr;
    mutable const platform::GlyphSet* m_pDoubledGlyphs = nullptr;
    int32_t m_nHeight = 0;
    bool m_bBold = false;
    bool m_bItalic = false;
};

// The current language's face when no installed font can stand for it (text
// would be missing everywhere), for the message at start; empty when all is well.
std::string MissingTextFont();
