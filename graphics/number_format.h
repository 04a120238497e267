#pragma once
// Numbers as the stage and the messages show them.
#include <cstdint>
#include <string>

// Full-width Shift-JIS digits (language 0 unless halfWidth) or ASCII: a minus
// sign, then max(digits, width) positions, the ones left of the digits "0" with
// zeroPad, else spaces. Widths are cut to 14 full-width or 30 half-width
// positions. Nothing in a language above 3.
std::string FormatNumberText(int32_t value, int32_t width, bool zeroPad, bool halfWidth, int language);
