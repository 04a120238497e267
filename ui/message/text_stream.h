#pragma once
// A reader over one message stream (core/message_codes.h) that hands out
// its items one by one, so the message window can act on a code exactly when
// its reveal reaches it. Every read is counted against the stream's length;
// a copy of the reader looks ahead without moving the original.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Which codes carry operands: the message stream, the frame stream of a
// multi-line message, or one of its line streams.
enum class MsgStreamForm : uint8_t { MESSAGE, FRAME, LINE };

enum class MsgItemKind : uint8_t {
    CODE,      // a control code and its operands
    CHAR,      // one character of a text run
    RUN_END,   // the zero byte that ends a text run
};

struct MsgItem {
    MsgItemKind kind = MsgItemKind::CODE;
    uint8_t code = 0;
    // Operands by code: colour slot and red, green, blue in arg[0..3]; a string
    // slot, the skipped byte or the variable's width and zero-fill in arg[0..1].
    uint8_t arg[4] = {};
    uint16_t variable = 0;
    uint32_t number = 0;    // message id or face number
    std::string_view voice; // at most MSG_VOICE_NAME_BYTES - 1 bytes, no zero
    // A character: one byte (written with the single-byte prefix) or a
    // double-byte Shift-JIS pair.
    uint8_t text[2] = {};
    uint8_t textSize = 0;
};

class CMsgTextStream {
public:
    CMsgTextStream(const uint8_t* data, size_t size, MsgStreamForm form = MsgStreamForm::MESSAGE)
        : m_p(data), m_n(data ? size : 0), m_form(form) {}

    // The next item, or false once the stream is used up. A code whose
    // operands the stream cuts short ends the stream.
    bool Next(MsgItem& item);

    size_t Position() const { return m_at; }
    bool AtEnd() const { return m_at >= m_n; }
    bool InRun() const { return m_inRun; }

private:
    bool NextCode(MsgItem& item);
    bool NextChar(MsgItem& item);
    bool Take(size_t n) {
        if (n > m_n - m_at) {
            m_at = m_n;
            return false;
        }
        m_at += n;
        return true;
    }

    const uint8_t* m_p;
    size_t m_n;
    size_t m_at = 0;
    MsgStreamForm m_form;
    bool m_inRun = false;
};

// The text of code 10: an optional full-width minus, then
// min(max(digits, width), 16) full-width positions, the leading ones zeros when
// zeroFill is set, else full-width spaces.
std::string FormatMsgVariable(int32_t value, uint8_t width, bool zeroFill);
