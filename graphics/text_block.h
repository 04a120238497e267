#pragma once
// The stage's word-wrapped text blocks: how a text is cut into lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TextBlockLayout {
    int32_t wrap = 30;              // bytes a line holds
    int32_t continuationLine = 2;   // the first line that starts with the indent
    int32_t indent = 1;             // spaces
    int32_t maximum = 80;           // bytes of text drawn at most
    bool smooth = false;
};

// A layout every text can be cut by: the wrap width within 1..255, the indent
// below it (a line then always takes some text), the maximum not negative.
TextBlockLayout MakeTextBlockLayout(int32_t wrap, int32_t continuationLine, int32_t indent, int32_t maximum,
                                    bool smooth);

// The lines of a text up to its first zero byte and at most layout.maximum
// bytes: cut by bytes, but a two-byte character is never split (a line too
// narrow for it still takes it whole); lines are made until the text is used up.
std::vector<std::string> WrapTextBlock(std::string_view text, const TextBlockLayout& layout);
