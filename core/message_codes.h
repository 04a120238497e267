#pragma once
// The byte code of message streams: one-byte control codes, each followed by
// its operands (little-endian), and text runs. The assembler writes it; the
// message windows and the backlog read it.
#include <cstddef>
#include <cstdint>

// Control codes; a code not named here takes only its own byte and does nothing.
constexpr uint8_t MSGCODE_RESET_INDENT = 0;  // the line start goes back to the left edge
constexpr uint8_t MSGCODE_COLOR = 1;         // u8 colour slot (0 text, 1 shadow, 2 third), u8 red, green, blue
constexpr uint8_t MSGCODE_WAIT = 2;          // click wait
constexpr uint8_t MSGCODE_PAGE = 3;          // new page
constexpr uint8_t MSGCODE_SLOT_INLINE = 4;   // u8 string slot, drawn at once; the line start moves behind it
constexpr uint8_t MSGCODE_HIDE_END = 5;      // hides the window and ends the message
constexpr uint8_t MSGCODE_NEWLINE = 6;       // new line
constexpr uint8_t MSGCODE_SKIP_BYTE = 7;     // u8, ignored
constexpr uint8_t MSGCODE_MESSAGE_ID = 8;    // u32 (unused): read-mark step of the current numbered message
constexpr uint8_t MSGCODE_SLOT_TEXT = 9;     // u8 string slot, printed as text
constexpr uint8_t MSGCODE_VARIABLE = 10;     // u16 variable, u8 width, u8 zero-fill: full-width digits
constexpr uint8_t MSGCODE_FACE = 17;         // u32 face number
constexpr uint8_t MSGCODE_LINES_END = 18;    // in a frame stream: the line streams are printed now
constexpr uint8_t MSGCODE_VOICE = 19;        // voice name ended by a zero byte
constexpr uint8_t MSGCODE_TEXT_RUN = 255;    // a text run: text bytes, then 0

// A voice name takes at most this many bytes, its ending zero included.
constexpr size_t MSG_VOICE_NAME_BYTES = 28;

// Bytes of a text run besides the Shift-JIS pairs (lead byte 0x81 and up) and
// the one-byte codes of TextCodeTable (core/text_code_table.h).
constexpr uint8_t TEXT_RUN_END = 0x00;
constexpr uint8_t TEXT_RUN_ESCAPE = 0x5C;       // the next byte is read by the run's rules
constexpr uint8_t TEXT_RUN_SINGLE_BYTE = 0x7F;  // the next byte is one single-byte character
