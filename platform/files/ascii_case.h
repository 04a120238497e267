#pragma once
// Windows matched file and entry names without regard to ASCII case only:
// other bytes (Shift-JIS among them) compare as the unsigned bytes they are.
#include <string>
#include <string_view>

namespace platform {

inline unsigned char FoldAsciiCase(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

std::string FoldAsciiCase(std::string_view s);

// <0, 0 or >0; a name sorts before a longer one that it begins.
int CompareAsciiNoCase(std::string_view a, std::string_view b);

}  // namespace platform
