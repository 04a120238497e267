#pragma once
// Text cut into lines for our own message box: CP932 characters (one byte, or
// lead byte << 8 | trail byte), cut at line breaks and where a line would pass
// the widest line. A closing mark (。、」 and their kin) never starts a line: the
// character before it goes down with it.
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

using TextLine = std::vector<uint16_t>;

bool IsClosingMark(uint16_t code);

std::vector<TextLine> WrapLines(const std::vector<uint16_t>& codes, int maxWidth,
                                const std::function<int(uint16_t)>& advance);

}  // namespace platform
