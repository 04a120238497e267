/*
 * Cuts Shift-JIS text into wrapped lines: MakeTextBlockLayout forces the numbers into ranges the
 * wrapping can work with, and WrapTextBlock trims the text and fills line after line.
 */
#include "graphics/text_block.h"

#include <algorithm>

#include "graphics/text_advance.h"

namespace {

constexpr int32_t MAX_WRAP_WIDTH = 255;

}  // namespace

TextBlockLayout MakeTextBlockLayout(int32_t wrap, int32_t continuationLine, int32_t indent, int32_t maximum,
                                    bool smooth) {
    TextBlockLayout layout;
    layout.wrap = std::clamp(wrap, 1, MAX_WRAP_WIDTH);
    layout.continuationLine = continuationLine;
    // Uses the wrap already clamped above: a wrap of 0 became 1, so the indent can only be 0 and a
    // byte of room remains.
    layout.indent = std::clamp(indent, 0, layout.wrap - 1);
    layout.maximum = std::max(maximum, 0);
    layout.smooth = smooth;
    return layout;
}

std::vector<std::string> WrapTextBlock(std::string_view text, const TextBlockLayout& layout) {
    std::vector<std::string> lines;
    text = text.substr(0, text.find('\0'));
    // The maximum counts bytes, but a character it would cut in two is left out whole.
    size_t end = 0;
    while (end < text.size() && end + size_t(SjisCharBytes(text, end)) <= size_t(layout.maximum))
        end += size_t(SjisCharBytes(text, end));
    text = text.substr(0, end);
    for (size_t at = 0; at < text.size();) {
        const bool indented = int64_t(lines.size()) >= layout.continuationLine;
        std::string line(indented ? size_t(layout.indent) : 0, ' ');
        const size_t room = size_t(layout.wrap) - line.size();
        size_t take = 0;
        while (at + take < text.size() && take < room) {
            const size_t n = size_t(SjisCharBytes(text, at + take));
            // A pair that overruns waits for the next line, but an empty line must take it, or at
            // would stop moving and the loop would never end.
            if (take + n > room && take > 0) break;
            take += n;
        }
        line.append(text.substr(at, take));
        at += take;
        lines.push_back(std::move(line));
    }
    return lines;
}
