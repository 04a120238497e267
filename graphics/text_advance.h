#pragma once
// Characters of game text and the advance rule every text layout uses.
#include <cstddef>
#include <cstdint>
#include <string_view>

class CFont;

// 2 when text[i] is a Shift-JIS lead byte followed by a trail byte inside the text, else 1.
int SjisCharBytes(std::string_view text, size_t i);
// The character of n bytes at text[i] as a font code (lead byte << 8 | trail byte).
uint16_t SjisCharCode(std::string_view text, size_t i, int n);

// Pixels the pen moves for byteCount bytes of text: byteCount x size / 2 in
// languages 0, 2 and 3; in language 1 the font's own widths, unless the fixed
// advance is on or there is no text; 0 in any other language.
int32_t GetCharAdvance(const CFont* font, const char* text, int32_t byteCount, int32_t size);
