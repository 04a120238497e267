#pragma once
// What the two halves of the font layer share: an opened face and the lock
// that guards the faces and the rendered characters.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace platform {

class FontFace {
public:
    FontFace(FT_Face face, std::string family, uint16_t id);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    FT_Face Face() const { return m_face; }
    const std::string& Family() const { return m_family; }
    uint16_t Id() const { return m_id; }
    // The Windows cell: ascent and descent in font units (the OS/2 table's
    // Windows metrics where the font has them).
    int32_t CellAscentUnits() const { return m_ascent; }
    int32_t CellUnits() const { return m_ascent + m_descent; }
    // Makes the face's Windows cell cellHeight pixels tall. Each height keeps its
    // own FreeType size, so a glyph at a height used before costs no new set-up.
    // The FreeType state changes under FontLock only.
    bool SelectCellHeight(int32_t cellHeight) const;

private:
    FT_Face m_face;
    std::string m_family;
    uint16_t m_id;
    int32_t m_ascent = 0, m_descent = 0;
    mutable std::map<int32_t, FT_Size> m_sizes;
    mutable int32_t m_nSelected = 0;
};

// Held while FreeType is used or the caches change: a face has one current size.
std::mutex& FontLock();

}  // namespace platform
