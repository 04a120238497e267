// Rendering characters: outlines hinted for bi-level output, emboldened and
// sheared for the synthetic styles, rendered once and kept.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <array>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/font/fonts.h"
#include "platform/font/font_face.h"
#include "platform/sjis.h"

namespace platform {
namespace {

// The first code point of UTF-8 text, 0 when there is none or it did not convert.
char32_t FirstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    const auto b = uint8_t(s[0]);
    char32_t cp = 0;
    size_t n = 0;
    if (b < 0x80) return b;
    if ((b & 0xE0) == 0xC0) cp = b & 0x1F, n = 2;
    else if ((b & 0xF0) == 0xE0) cp = b & 0x0F, n = 3;
    else if ((b & 0xF8) == 0xF0) cp = b & 0x07, n = 4;
    if (n == 0 || s.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) cp = cp << 6 | (uint8_t(s[i]) & 0x3F);
    // U+FFFD is the replacement character, so it counts as a failed conversion.
    return cp == 0xFFFD ? 0 : cp;
}

// One-byte codes are mapped directly: printable ASCII stays, and 0xA1..0xDF become half-width
// katakana, so 0xB1 gives 0xFF71. Other one-byte codes give 0, which Render draws as nothing. A
// two-byte code is split lead byte first, 0x82A0 into 82 A0.
char32_t ToUnicode(uint16_t code) {
    if (code < 0x100) {
        if (code >= 0x20 && code < 0x7F) return code;
        if (code >= 0xA1 && code <= 0xDF) return 0xFF61 + (code - 0xA1);
        return 0;
    }
    const char pair[2] = {char(code >> 8), char(code & 0xFF)};
    return FirstCodePoint(SjisToUtf8(std::string_view(pair, 2)));
}

// Rounds to the nearest whole number for a numerator that isn't negative: 7 / 2 gives (7 + 1) / 2
// = 4.
int32_t RoundDiv(int64_t num, int64_t den) { return int32_t((num + den / 2) / den); }

// Face id in the top 16 bits, height in the next 16, then bold in bit 1 and italic in bit 0.
uint64_t SetKey(const FontFace& face, const GlyphStyle& style) {
    return uint64_t(face.Id()) << 48 | uint64_t(uint16_t(style.cellHeight)) << 32 | uint64_t(style.bold) << 1 |
           uint64_t(style.italic);
}

// Must run under FontLock, since it uses the face's current size and its single glyph slot. Every
// early return leaves the bitmap without pixels, and the caller keeps it, so a character that
// failed isn't tried again.
void Render(const FontFace& face, const GlyphStyle& style, uint16_t code, GlyphBitmap& out) {
    const char32_t cp = ToUnicode(code);
    if (cp == 0 || style.cellHeight < 1 || style.cellHeight > 4096 || !face.SelectCellHeight(style.cellHeight)) return;
    FT_Face ft = face.Face();
    const FT_UInt index = FT_Get_Char_Index(ft, cp);
    // Index 0 is the font's missing-character glyph, often a box, so it is refused. Embedded
    // bitmaps are skipped because the styles below need an outline.
    if (index == 0 || FT_Load_Glyph(ft, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return;
    FT_GlyphSlot slot = ft->glyph;
    // Advances are in 1/64 pixel: 544 is 8.5 pixels, and (544 + 32) >> 6 gives 9. It is set before
    // the pixel checks, so a space has an advance but no bits.
    out.advance = int32_t((slot->advance.x + 32) >> 6);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    if (style.bold) {
        // The product is the em height in 1/64 pixel, so an em of 24 pixels, 1536, is thickened by
        // 64, one whole pixel.
        const FT_Pos strength = FT_MulFix(ft->units_per_EM, ft->size->metrics.y_scale) / 24;
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
    }
    if (style.italic) {
        // In 16.16 fixed point 0x366A is about 0.21, so a point 10 pixels above the baseline moves
        // about 2 to the right, while the baseline stays put.
        FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO || bm.width == 0 || bm.rows == 0) return;
    out.left = slot->bitmap_left;
    // FreeType measures bitmap_top upward from the baseline, the cell downward from its top: an
    // ascent of 14 and a bitmap_top of 12 give 2.
    out.top = CellAscent(face, style.cellHeight) - slot->bitmap_top;
    out.width = int32_t(bm.width);
    out.height = int32_t(bm.rows);
    out.bits.resize(size_t(out.width) * size_t(out.height));
    for (int32_t y = 0; y < out.height; ++y) {
        const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        uint8_t* to = out.bits.data() + size_t(y) * size_t(out.width);
        // The leftmost pixel is the highest bit of a byte, so x = 10 reads bit 5 of byte 1.
        for (int32_t x = 0; x < out.width; ++x) to[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

}  // namespace

// Characters by lead byte, then trail byte (one-byte characters under lead 0).
// Pages and glyphs are published with release stores after they are complete,
// so a reader that finds one needs no lock; only a miss takes the font lock.
class GlyphSet {
public:
    GlyphSet(const FontFace& face, const GlyphStyle& style) : m_face(face), m_style(style) {}

    // Null means not rendered yet; a character that the font lacks is found as an empty bitmap.
    // Both indexes are one byte, so they always fit the 256 entries.
    const GlyphBitmap* Find(uint16_t code) const {
        const Page* page = m_pages[code >> 8].load(std::memory_order_acquire);
        return page ? page->glyphs[code & 0xFF].load(std::memory_order_acquire) : nullptr;
    }

    // Under the font lock: adds what readers have not found yet.
    const GlyphBitmap& Render(uint16_t code) const {
        // Another thread may have rendered the character between the caller's miss and its taking
        // the lock.
        if (const GlyphBitmap* g = Find(code)) return *g;
        Page* page = m_pages[code >> 8].load(std::memory_order_relaxed);
        if (!page) {
            m_ownedPages.push_back(std::make_unique<Page>());
            page = m_ownedPages.back().get();
            m_pages[code >> 8].store(page, std::memory_order_release);
        }
        auto glyph = std::make_unique<GlyphBitmap>();
        // The qualified name is needed because the member Render hides the free function.
        platform::Render(m_face, m_style, code, *glyph);
        m_ownedGlyphs.push_back(std::move(glyph));
        page->glyphs[code & 0xFF].store(m_ownedGlyphs.back().get(), std::memory_order_release);
        return *m_ownedGlyphs.back();
    }

private:
    struct Page {
        std::array<std::atomic<const GlyphBitmap*>, 256> glyphs{};
    };
    const FontFace& m_face;
    const GlyphStyle m_style;
    mutable std::array<std::atomic<Page*>, 256> m_pages{};
    mutable std::vector<std::unique_ptr<Page>> m_ownedPages;
    mutable std::vector<std::unique_ptr<GlyphBitmap>> m_ownedGlyphs;
};

bool FontFace::SelectCellHeight(int32_t cellHeight) const {
    // 0 means that no height is selected. Render refuses heights below 1, so it can't be mistaken
    // for a real one.
    if (cellHeight == m_nSelected) return true;
    auto it = m_sizes.find(cellHeight);
    if (it == m_sizes.end()) {
        FT_Size size = nullptr;
        if (FT_New_Size(m_face, &size) != 0) return false;
        FT_Activate_Size(size);
        FT_Size_RequestRec request{};
        request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
        // The request sets the em, not the cell, so the height is scaled by em over cell. With an
        // em of 1000 and a cell of 1250 units, 16 pixels ask for 819/64, about 12.8.
        request.height = FT_Long(RoundDiv(int64_t(cellHeight) * 64 * m_face->units_per_EM, CellUnits()));
        if (FT_Request_Size(m_face, &request) != 0) {
            FT_Done_Size(size);
            // The new size was already active, so the last height no longer holds; 0 makes the
            // next call activate a size again.
            m_nSelected = 0;
            return false;
        }
        it = m_sizes.emplace(cellHeight, size).first;
    } else if (FT_Activate_Size(it->second) != 0) {
        m_nSelected = 0;
        return false;
    }
    m_nSelected = cellHeight;
    return true;
}

// Uses only metrics fixed at construction, so it needs no lock. An ascent of 880 in a cell of 1000
// units at height 16 gives 14.
int32_t CellAscent(const FontFace& face, int32_t cellHeight) {
    return RoundDiv(int64_t(face.CellAscentUnits()) * cellHeight, face.CellUnits());
}

const GlyphSet& GetGlyphSet(const FontFace& face, const GlyphStyle& style) {
    // The sets are held by pointer, so the references handed out survive a rehash of the map.
    static std::unordered_map<uint64_t, std::unique_ptr<GlyphSet>> sets;
    std::lock_guard<std::mutex> lock(FontLock());
    auto& set = sets[SetKey(face, style)];
    if (!set) set = std::make_unique<GlyphSet>(face, style);
    return *set;
}

const GlyphBitmap& GetGlyph(const GlyphSet& set, uint16_t code) {
    if (const GlyphBitmap* g = set.Find(code)) return *g;
    std::lock_guard<std::mutex> lock(FontLock());
    return set.Render(code);
}

// Takes the font lock on each call to look up the set; code that draws many characters should keep
// the GlyphSet instead.
const GlyphBitmap& GetGlyph(const FontFace& face, const GlyphStyle& style, uint16_t code) {
    return GetGlyph(GetGlyphSet(face, style), code);
}

}  // namespace platform
