#include "graphics/font.h"

#include <algorithm>
#include <cstring>

#include "core/game_app.h"
#include "platform/font/fonts.h"

namespace {

platform::GlyphStyle StyleOf(int32_t height, bool bold, bool italic) { return {height, bold, italic}; }

}  // namespace

bool CFont::Create(int32_t height, int32_t weight, bool italic, const FontRec* rec) {
    m_nHeight = std::clamp(height, FONT_MIN_HEIGHT, FONT_MAX_HEIGHT);
    // GDI draws weights from semi-bold up by emboldening the one regular outline.
    m_bBold = weight >= 600;
    m_bItalic = italic;
    // The kept sets belong to the previous face, height and style.
    m_pGlyphs = m_pDoubledGlyphs = nullptr;
    // strnlen bounds the name by its array, so a name that fills it without a terminator is still
    // read correctly.
    m_pFace = rec ? platform::FindFontFace(std::string_view(rec->szFace, strnlen(rec->szFace, sizeof rec->szFace)))
                  : nullptr;
    return m_pFace != nullptr;
}

bool CFont::CreateStage(int32_t height, bool bold, bool italic) {
    return Create(height, bold ? FW_HEAVY : FW_NORMAL, italic, theApp.GetFontRec());
}

// The double-size set is remembered in this font, so repeated calls look it up once. The copy
// drops that pointer because its own double would be four times the original height.
CFont CFont::Doubled() const {
    CFont twice = *this;
    twice.m_nHeight = m_nHeight * 2;
    if (m_pFace && !m_pDoubledGlyphs)
        m_pDoubledGlyphs = &platform::GetGlyphSet(*m_pFace, StyleOf(twice.m_nHeight, m_bBold, m_bItalic));
    twice.m_pGlyphs = m_pDoubledGlyphs;
    twice.m_pDoubledGlyphs = nullptr;
    return twice;
}

// Needs a face, as it dereferences m_pFace; Glyph checks for one before calling.
const platform::GlyphSet& CFont::Glyphs() const {
    if (!m_pGlyphs) m_pGlyphs = &platform::GetGlyphSet(*m_pFace, StyleOf(m_nHeight, m_bBold, m_bItalic));
    return *m_pGlyphs;
}

const platform::GlyphBitmap* CFont::Glyph(uint16_t code) const {
    return m_pFace ? &platform::GetGlyph(Glyphs(), code) : nullptr;
}

int32_t CFont::MeasureChar(uint16_t code) const {
    const platform::GlyphBitmap* g = Glyph(code);
    return g ? g->advance : 0;
}

int32_t CFont::Ascent() const { return m_pFace ? platform::CellAscent(*m_pFace, m_nHeight) : 0; }

// An empty result means either that the face was found or that there is no font record.
std::string MissingTextFont() {
    const FontRec* rec = theApp.GetFontRec();
    if (!rec) return {};
    const std::string face(rec->szFace, strnlen(rec->szFace, sizeof rec->szFace));
    return platform::FindFontFace(face) ? std::string() : face;
}
