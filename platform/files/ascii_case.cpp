/*
 * Folds only A to Z and compares names byte by byte as unsigned values: the first differing folded
 * byte decides, or the length when one name begins the other.
 */
#include "platform/files/ascii_case.h"

#include <algorithm>

namespace platform {

std::string FoldAsciiCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(FoldAsciiCase(c));
    return out;
}

int CompareAsciiNoCase(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = FoldAsciiCase(a[i]), y = FoldAsciiCase(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace platform
