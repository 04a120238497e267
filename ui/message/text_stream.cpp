#include "ui/message/text_stream.h"

#include "core/message_codes.h"
#include "core/text_code_table.h"

#include <algorithm>
#include <cstring>

namespace {

// Code 0x80 would index past the table's last entry: it draws nothing.
constexpr uint8_t TEXT_RUN_NO_CHAR = 0x80;

// How many operand bytes a code takes in each form; the voice name is read apart.
size_t OperandBytes(MsgStreamForm form, uint8_t code) {
    switch (form) {
    case MsgStreamForm::MESSAGE:
        switch (code) {
        case MSGCODE_COLOR:
        case MSGCODE_MESSAGE_ID:
        case MSGCODE_VARIABLE:
        case MSGCODE_FACE: return 4;
        case MSGCODE_SLOT_INLINE:
        case MSGCODE_SKIP_BYTE:
        case MSGCODE_SLOT_TEXT: return 1;
        default: return 0;
        }
    case MsgStreamForm::FRAME: return code == MSGCODE_MESSAGE_ID || code == MSGCODE_FACE ? 4 : 0;
    case MsgStreamForm::LINE: return code == MSGCODE_SLOT_INLINE || code == MSGCODE_SLOT_TEXT ? 1 : 0;
    }
    return 0;
}

bool HasVoiceName(MsgStreamForm form) { return form != MsgStreamForm::LINE; }

bool StartsRun(MsgStreamForm form) { return form != MsgStreamForm::FRAME; }

}  // namespace

bool CMsgTextStream::Next(MsgItem& item) {
    item = MsgItem();
    while (m_at < m_n) {
        if (m_inRun) {
            if (NextChar(item)) return true;
            continue;
        }
        return NextCode(item);
    }
    return false;
}

bool CMsgTextStream::NextCode(MsgItem& item) {
    const uint8_t code = m_p[m_at++];
    item.kind = MsgItemKind::CODE;
    item.code = code;
    if (code == MSGCODE_TEXT_RUN && StartsRun(m_form)) {
        m_inRun = true;
        return Next(item);
    }
    if (code == MSGCODE_VOICE && HasVoiceName(m_form)) {
        // The whole name is stepped over up to its zero, so a long name never
        // leaves its tail to be read as codes; the kept part always fits.
        const uint8_t* start = m_p + m_at;
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(start, 0, m_n - m_at));
        const size_t length = end ? size_t(end - start) : m_n - m_at;
        item.voice = std::string_view(reinterpret_cast<const char*>(start), std::min(length, MSG_VOICE_NAME_BYTES - 1));
        m_at += end ? length + 1 : length;
        return true;
    }
    const size_t operands = OperandBytes(m_form, code);
    const uint8_t* op = m_p + m_at;
    if (!Take(operands)) return false;
    if (code == MSGCODE_VARIABLE && m_form == MsgStreamForm::MESSAGE) {
        item.variable = uint16_t(op[0] | op[1] << 8);
        item.arg[0] = op[2];
        item.arg[1] = op[3];
    } else if ((code == MSGCODE_MESSAGE_ID || code == MSGCODE_FACE) && operands == 4) {
        item.number = uint32_t(op[0]) | uint32_t(op[1]) << 8 | uint32_t(op[2]) << 16 | uint32_t(op[3]) << 24;
    } else {
        std::copy(op, op + operands, item.arg);
    }
    return true;
}

// One character of a run; false when the bytes read drew nothing (0x80).
bool CMsgTextStream::NextChar(MsgItem& item) {
    uint8_t b = m_p[m_at++];
    if (b == TEXT_RUN_ESCAPE) {
        // A backslash right before the zero ends the run at that zero.
        if (m_at >= m_n) return false;
        b = m_p[m_at++];
        if (b == TEXT_RUN_ESCAPE) {
            item.kind = MsgItemKind::CHAR;
            std::memcpy(item.text, TextCodeTable[TEXT_RUN_ESCAPE], 2);
            item.textSize = 2;
            return true;
        }
    }
    if (b == TEXT_RUN_END) {
        m_inRun = false;
        item.kind = MsgItemKind::RUN_END;
        return true;
    }
    if (b == TEXT_RUN_NO_CHAR) return false;
    if (b == TEXT_RUN_SINGLE_BYTE || b >= 0x81) {
        // The byte behind may be the run's zero: then the run ends there.
        if (m_at >= m_n) return false;
        const uint8_t next = m_p[m_at];
        if (next == TEXT_RUN_END) return false;
        ++m_at;
        item.kind = MsgItemKind::CHAR;
        if (b == TEXT_RUN_SINGLE_BYTE) {
            item.text[0] = next;
            item.textSize = 1;
        } else {
            item.text[0] = b;
            item.text[1] = next;
            item.textSize = 2;
        }
        return true;
    }
    item.kind = MsgItemKind::CHAR;
    std::memcpy(item.text, TextCodeTable[b], 2);
    item.textSize = 2;
    return true;
}

std::string FormatMsgVariable(int32_t value, uint8_t width, bool zeroFill) {
    static constexpr char MINUS[] = "\x81\x7c";
    static constexpr char ZERO[] = "\x82\x4f";
    static constexpr char SPACE[] = "\x81\x40";
    constexpr size_t MAX_POSITIONS = 16;
    // The magnitude in 64 bits, so the smallest value has one too.
    uint64_t magnitude = value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    const size_t positions = std::min(std::max(digits.size(), size_t(width)), MAX_POSITIONS);
    std::string out;
    if (value < 0) out += MINUS;
    for (size_t i = digits.size(); i < positions; ++i) out += zeroFill ? ZERO : SPACE;
    for (char d : digits) {
        out += ZERO[0];
        out += char(ZERO[1] + (d - '0'));
    }
    return out;
}
