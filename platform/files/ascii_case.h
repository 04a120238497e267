#pragma once
// Windows matched file and entry names without regard to ASCII case only:
// other bytes (Shift-JIS among them) compare as the unsigned bytes they are.
// Inline, as pack lookups compare names in their inner loop.
#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

inline unsigned char FoldAsciiCase(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

inline std::string FoldAsciiCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(FoldAsciiCase(c));
    return out;
}

// <0, 0 or >0; a name sorts before a longer one that it begins.
inline int CompareAsciiNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldAsciiCase(a[i]), y = FoldAsciiCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace platform
