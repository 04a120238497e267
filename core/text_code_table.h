#pragma once
// The one-byte character codes of message text runs: a byte 1..127 (other than
// 0x5C and 0x7F) stands for one double-byte Shift-JIS character of this table.
// Shared by the message windows, the stage's text drawing and the assembler.
#include <cstdint>

extern const uint8_t TextCodeTable[128][2];

// The code for a double-byte character, or 0 when the table does not hold it.
uint8_t FindTextCode(uint8_t lead, uint8_t trail);
