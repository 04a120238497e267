#pragma once
// The text form of message streams (core/message_codes.h): UTF-8 text with
// control codes in braces.
//   {wait} {nl} {page} {indent} {hide} {end}   codes 2, 6, 3, 0, 5, 18
//   {color SLOT,R,G,B}                         code 1
//   {slot N} {slottext N} {skip N}             codes 4, 9, 7
//   {id} {id N}                                code 8 with a u32 (0 by default)
//   {var $N,WIDTH,ZERO}                        code 10
//   {face N}                                   code 17
//   {voice NAME}                               code 19, the name ended by a zero byte
//   {code N}                                   any other one-byte code
// Text between codes becomes text runs: ASCII as single-byte characters,
// characters of TextCodeTable as their one-byte code, others as Shift-JIS.
// "\{" and "\\" stand for a brace and a backslash.
#include <optional>
#include <string>
#include <string_view>

namespace tools {

// The stream bytes, or nullopt with the reason in *error.
std::optional<std::string> EncodeMessage(std::string_view text, std::string* error);
// The text form of a stream, or nullopt when the stream has bytes the text
// form cannot say exactly (EncodeMessage of the result gives the same bytes).
std::optional<std::string> DecodeMessage(std::string_view stream);
// Plain text (names, lines, string slots): UTF-8 to Shift-JIS and back.
std::string ToGameText(std::string_view utf8);
std::string FromGameText(std::string_view sjis);

}  // namespace tools
