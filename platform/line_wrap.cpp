#include "platform/line_wrap.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

// Full-width 、。，．・：；？！゛゜’” and closing brackets ）〕］｝〉》」』】, half-width ｡｣､.
constexpr uint16_t CLOSING_MARKS[] = {0x8141, 0x8142, 0x8143, 0x8144, 0x8145, 0x8146, 0x8147, 0x8148,
                                      0x8149, 0x814A, 0x814B, 0x8166, 0x8168, 0x816A, 0x816C, 0x816E,
                                      0x8170, 0x8172, 0x8174, 0x8176, 0x8178, 0x817A, 0xA1,   0xA3,
                                      0xA4,   ')',    ']',    '}',    ',',    '.',    ':',    ';',
                                      '!',    '?'};

}  // namespace

bool IsClosingMark(uint16_t code) {
    return std::find(std::begin(CLOSING_MARKS), std::end(CLOSING_MARKS), code) != std::end(CLOSING_MARKS);
}

std::vector<TextLine> WrapLines(const std::vector<uint16_t>& codes, int maxWidth,
                                const std::function<int(uint16_t)>& advance) {
    std::vector<TextLine> lines(1);
    int width = 0;
    for (uint16_t c : codes) {
        if (c == '\r') continue;
        if (c == '\n') {
            lines.emplace_back();
            width = 0;
            continue;
        }
        TextLine& line = lines.back();
        if (width + advance(c) > maxWidth && !line.empty()) {
            size_t cut = line.size();
            if (IsClosingMark(c)) {
                // The marks before it and the character they close go down too.
                while (cut > 0 && IsClosingMark(line[cut - 1])) --cut;
                if (cut > 0) --cut;
            }
            // A line of nothing but that: the mark stays at its end, past the width.
            if (cut > 0) {
                TextLine next(line.begin() + ptrdiff_t(cut), line.end());
                line.resize(cut);
                width = 0;
                for (uint16_t carried : next) width += advance(carried);
                lines.push_back(std::move(next));
            }
        }
        lines.back().push_back(c);
        width += advance(c);
    }
    return lines;
}

}  // namespace platform
