#pragma once
// The size and style codes inside a log line's text: TAB, two digits of the
// font size, one digit of the style.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr char MSG_LOG_CODE = '\t';
constexpr size_t MSG_LOG_CODE_BYTES = 4;

// Two digits are all a code holds, so a size outside 0..99 is written as
// the nearest that fits, rather than running into the style digit and the text.
std::string MsgLogCode(int32_t size, uint8_t style);
// Whether a code stands at text[at]; a TAB without its three digits is text.
bool ReadMsgLogCode(const std::string& text, size_t at, int32_t& size);
// Whether a line holds a character outside its codes.
bool MsgLogHasText(const std::string& text);
