/*
 * Writes and reads the four-byte codes between the pieces of a log line's text, so that a line
 * carries its own sizes and styles.
 */
#include "ui/message/msg_log_codes.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string MsgLogCode(int32_t size, uint8_t style) {
    const int32_t s = std::clamp(size, 0, 99);
    // Size 120 with style 12 becomes a TAB followed by 992.
    return {MSG_LOG_CODE, char('0' + s / 10), char('0' + s % 10), char('0' + style % 10)};
}

bool ReadMsgLogCode(const std::string& text, size_t at, int32_t& size) {
    if (at + MSG_LOG_CODE_BYTES > text.size() || text[at] != MSG_LOG_CODE) return false;
    if (!IsDigit(text[at + 1]) || !IsDigit(text[at + 2]) || !IsDigit(text[at + 3])) return false;
    size = (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
    return true;
}

bool MsgLogHasText(const std::string& text) {
    int32_t size = 0;
    // Steps from code to code; the first place without one is text, and an empty line has none.
    for (size_t i = 0; i < text.size(); i += MSG_LOG_CODE_BYTES)
        if (!ReadMsgLogCode(text, i, size)) return true;
    return false;
}
