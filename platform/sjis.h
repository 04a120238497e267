#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Code page 932 byte classes.
inline bool IsSjisLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
inline bool IsSjisTrailByte(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// Shift-JIS (CP932) text as UTF-8; bytes that do not convert become U+FFFD.
std::string SjisToUtf8(std::string_view sjis);
// UTF-8 text as CP932; characters without a CP932 form become '?'.
std::string Utf8ToSjis(std::string_view utf8);

}  // namespace platform
