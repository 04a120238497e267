// Finding faces: the Windows face names our games use go to the free fonts that
// stand for them; fontconfig then gives the file. fontconfig always answers
// with some font, so its answer counts only when it carries the family asked for.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <memory>
#include <vector>

#include "platform/font/fonts.h"
#include "platform/font/font_face.h"
#include "platform/sjis.h"

namespace platform {
namespace {

// The families are tried from left to right, and the first that opens stands for the Windows name.
struct FaceAlias {
    const char* windowsName;  // folded: ASCII lower case, full-width forms as ASCII
    const char* families[2];
};

// A key here must already be in the form FoldName gives, because Find compares it byte for byte. A
// key with an upper-case letter or a full-width form would never match.
const FaceAlias FACE_ALIASES[] = {
    {"ms gothic", {"IPAGothic", "IPAexGothic"}},
    {"ms \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", {"IPAGothic", "IPAexGothic"}},  // ゴシック
    {"ms pgothic", {"IPAPGothic", "IPAGothic"}},
    {"ms p\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", {"IPAPGothic", "IPAGothic"}},
    {"ms ui gothic", {"IPAPGothic", "IPAGothic"}},
    {"ms mincho", {"IPAMincho", "IPAexMincho"}},
    {"ms \xE6\x98\x8E\xE6\x9C\x9D", {"IPAMincho", "IPAexMincho"}},  // 明朝
    {"ms pmincho", {"IPAPMincho", "IPAMincho"}},
    {"ms p\xE6\x98\x8E\xE6\x9C\x9D", {"IPAPMincho", "IPAMincho"}},
};

// Tells UTF-8 from CP932 by the shape of the bytes: the lead byte gives the length, and each byte
// after it must be 10xxxxxx. The CP932 full-width M, 0x82 0x6C, fails at once because 0x82 can't
// start a UTF-8 sequence.
bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = uint8_t(s[i]);
        const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        // The length is checked before the inner loop reads, so a sequence cut off at the end of
        // the text is refused without reading past it.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((uint8_t(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Full-width ASCII (U+FF01..U+FF5E) and the ideographic space as ASCII, then lower case.
std::string FoldName(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto b = uint8_t(utf8[i]);
        if (b == 0xEF && i + 2 < utf8.size() && (uint8_t(utf8[i + 1]) == 0xBC || uint8_t(utf8[i + 1]) == 0xBD)) {
            // Rebuilds the code point from three bytes. Full-width M is EF BC AD: 0xF000 | 0x3C <<
            // 6 | 0x2D is 0xFF2D, which is 0x2C past 0xFF01 and so becomes 0x4D, 'M', then 'm'.
            const uint32_t cp = 0xF000 | uint32_t(uint8_t(utf8[i + 1]) & 0x3F) << 6 | (uint8_t(utf8[i + 2]) & 0x3F);
            // Half-width katakana share the lead bytes EF BD but start at U+FF61, so they fail
            // this test and are copied unchanged below.
            if (cp >= 0xFF01 && cp <= 0xFF5E) {
                const char c = char(cp - 0xFF01 + 0x21);
                out += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
                i += 2;
                continue;
            }
        }
        if (b == 0xE3 && i + 2 < utf8.size() && uint8_t(utf8[i + 1]) == 0x80 && uint8_t(utf8[i + 2]) == 0x80) {
            out += ' ';
            i += 2;
            continue;
        }
        // Bytes of other multi-byte characters are 0x80 or above, so the lower-casing can't touch
        // them.
        out += b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : char(b);
    }
    return out;
}

// ASCII case is ignored and other bytes must be equal. Both names must end together, so a family
// that merely starts with the wanted name is no match.
bool SameFamily(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i) {
        auto x = uint8_t(a[i]), y = uint8_t(b[i]);
        if (x >= 'A' && x <= 'Z') x = uint8_t(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = uint8_t(y - 'A' + 'a');
        if (x != y) return false;
    }
    return a[i] == 0 && i == b.size();
}

class FaceRegistry {
public:
    // If either library fails to start, Open returns null for each family and the failure is
    // cached like any other miss.
    FaceRegistry() {
        m_bLibrary = FT_Init_FreeType(&m_library) == 0;
        m_config = FcInitLoadConfigAndFonts();
    }
    ~FaceRegistry() {
        // The faces go first: FT_Done_FreeType also destroys the faces still open, and each
        // FontFace destructor would then release its face a second time.
        m_faces.clear();
        if (m_bLibrary) FT_Done_FreeType(m_library);
        if (m_config) FcConfigDestroy(m_config);
    }

    // The cache key is the name as given, not its folded form, so two spellings take two entries
    // but reach the same face through m_byFile. Null is cached too: a font installed after a
    // failed search isn't found until the program restarts.
    const FontFace* Find(const std::string& name) {
        if (auto it = m_byName.find(name); it != m_byName.end()) return it->second;
        const FontFace* face = nullptr;
        const std::string folded = FoldName(name);
        bool aliased = false;
        for (const FaceAlias& alias : FACE_ALIASES) {
            if (folded != alias.windowsName) continue;
            aliased = true;
            for (const char* family : alias.families)
                if (!face) face = Open(family);
        }
        // A name in the alias table doesn't get here even when none of its families opened, so the
        // result is then null.
        if (!aliased) face = Open(name);
        m_byName.emplace(name, face);
        return face;
    }

private:
    const FontFace* Open(const std::string& family) {
        if (!m_bLibrary || !m_config) return nullptr;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return nullptr;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // fontconfig expects both substitutions to be done on the pattern before FcFontMatch.
        FcConfigSubstitute(m_config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(m_config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return nullptr;
        const FontFace* face = nullptr;
        bool same = false;
        FcChar8* value = nullptr;
        // A font can carry several family names, for instance one in each language, so each is
        // compared until one fits.
        for (int i = 0; !same && FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
            same = SameFamily(reinterpret_cast<const char*>(value), family);
        FcChar8* file = nullptr;
        int index = 0;
        // The file string belongs to match, so it must be used before match is destroyed.
        if (same && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            face = OpenFile(reinterpret_cast<const char*>(file), index, family);
        }
        FcPatternDestroy(match);
        return face;
    }

    const FontFace* OpenFile(const std::string& file, int index, const std::string& family) {
        const std::string key = file + '#' + std::to_string(index);
        if (auto it = m_byFile.find(key); it != m_byFile.end()) return it->second;
        FT_Face ft = nullptr;
        const FontFace* face = nullptr;
        // FreeType maps the file: only the pages of the tables and characters used come into
        // memory (a Japanese face is several megabytes, a game uses a small part of it).
        if (FT_New_Face(m_library, file.c_str(), index, &ft) == 0) {
            if (FT_IS_SCALABLE(ft)) {
                m_faces.push_back(std::make_unique<FontFace>(ft, family, uint16_t(m_faces.size())));
                face = m_faces.back().get();
            } else {
                FT_Done_Face(ft);
            }
        }
        m_byFile.emplace(key, face);
        return face;
    }

    FT_Library m_library = nullptr;
    bool m_bLibrary = false;
    FcConfig* m_config = nullptr;
    // Callers hold bare pointers to these faces; unique_ptr keeps each face in place when the
    // vector grows.
    std::vector<std::unique_ptr<FontFace>> m_faces;
    std::map<std::string, const FontFace*> m_byName;
    std::map<std::string, const FontFace*> m_byFile;
};

FaceRegistry& Registry() {
    static FaceRegistry registry;
    return registry;
}

}  // namespace

FontFace::FontFace(FT_Face face, std::string family, uint16_t id)
    : m_face(face), m_family(std::move(family)), m_id(id) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        m_ascent = os2->usWinAscent;
        m_descent = os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
        m_ascent = face->ascender;
        m_descent = -face->descender;
    } else {
        m_ascent = face->units_per_EM;
    }
}

// The body runs before the members are destroyed, so the face is closed while m_file still holds
// its bytes.
FontFace::~FontFace() { FT_Done_Face(m_face); }

// The mutex isn't recursive: code that holds it must not call FindFontFace, GetGlyphSet or
// GetGlyph, which may lock it again.
std::mutex& FontLock() {
    static std::mutex lock;
    return lock;
}

const FontFace* FindFontFace(std::string_view windowsName) {
    const std::string name = IsValidUtf8(windowsName) ? std::string(windowsName) : SjisToUtf8(windowsName);
    std::lock_guard<std::mutex> lock(FontLock());
    return Registry().Find(name);
}

const std::string& FontFamily(const FontFace& face) { return face.Family(); }

}  // namespace platform
