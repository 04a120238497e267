#include "platform/word_order.h"

#include "platform/files/ascii_case.h"

#include <array>

namespace platform {

namespace {

bool Ignored(char c) { return c == '-' || c == '\''; }

// The rank of each byte: controls, punctuation in Windows' order, digits, letters, then the rest.
const std::array<int, 256>& Ranks() {
    static const std::array<int, 256> ranks = [] {
        std::array<int, 256> r{};
        int next = 0;
        for (int c = 0; c < 0x20; ++c) r[size_t(c)] = next++;
        r[0x7F] = next++;
        r['-'] = next++;
        r['\''] = next++;
        for (char c : std::string_view(" !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>")) r[static_cast<unsigned char>(c)] = next++;
        for (int c = '0'; c <= '9'; ++c) r[size_t(c)] = next++;
        for (int c = 'a'; c <= 'z'; ++c) r[size_t(c)] = r[size_t(c - 'a' + 'A')] = next++;
        for (int c = 0x80; c < 0x100; ++c) r[size_t(c)] = next++;
        return r;
    }();
    return ranks;
}

int Rank(char c) { return Ranks()[static_cast<unsigned char>(c)]; }

}  // namespace

int CompareWordOrder(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && Ignored(a[i])) ++i;
        while (j < b.size() && Ignored(b[j])) ++j;
        if (i == a.size() || j == b.size()) break;
        const int x = Rank(a[i++]), y = Rank(b[j++]);
        if (x != y) return x < y ? -1 : 1;
    }
    if ((i == a.size()) != (j == b.size())) return i == a.size() ? -1 : 1;
    // Equal but for hyphens and apostrophes: the shorter first, then the bytes.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return CompareAsciiNoCase(a, b);
}

}  // namespace platform
