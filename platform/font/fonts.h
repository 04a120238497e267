#pragma once
// Fonts for text drawing: faces found through fontconfig, characters rendered
// by FreeType as bi-level hinted bitmaps placed in the Windows character cell.
// Faces and rendered characters are kept for the program's life, so drawing a
// character that was drawn before touches neither the disk nor FreeType.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// An installed font file, opened once.
class FontFace;

// The face that stands for a Windows face name (UTF-8 or CP932). The Windows
// Japanese faces go to their free counterparts; any other name must be
// installed under that family. Null when no installed font can stand for it.
const FontFace* FindFontFace(std::string_view windowsName);
// The family name of the font file behind a face (UTF-8).
const std::string& FontFamily(const FontFace& face);

// Cell height is the Windows font height: ascent plus descent in pixels.
struct GlyphStyle {
    int32_t cellHeight = 16;
    bool bold = false;    // synthetic emboldening
    bool italic = false;  // a shear to the right
    bool operator==(const GlyphStyle&) const = default;
};

// One rendered character: one byte a pixel, 1 where the glyph covers it,
// placed relative to the top-left corner of its character cell.
struct GlyphBitmap {
    int32_t left = 0, top = 0, width = 0, height = 0;
    // The font's own advance in pixels.
    int32_t advance = 0;
    std::vector<uint8_t> bits;
};

// The characters of one face in one style. Found once by a font that draws
// many characters, then read without a search or a lock for those rendered before.
class GlyphSet;
const GlyphSet& GetGlyphSet(const FontFace& face, const GlyphStyle& style);

// code: a one-byte CP932 character (0..0xFF), or lead byte << 8 | trail byte.
// A character the font lacks, or a control byte, comes back empty (nothing is
// drawn for it, never a box).
const GlyphBitmap& GetGlyph(const GlyphSet& set, uint16_t code);
const GlyphBitmap& GetGlyph(const FontFace& face, const GlyphStyle& style, uint16_t code);
// Pixels from the top of a cell of this height to the baseline.
int32_t CellAscent(const FontFace& face, int32_t cellHeight);

}  // namespace platform
