/*
 * Reads and builds instruction headers and takes typed operands from the bytes behind them. The
 * fixed and text reads go through Take, which moves m_at first, so the bytes just taken lie right
 * before it, while Rest moves m_at itself. One failed Take leaves ok() false for good.
 */
#include "scenario/instruction.h"

#include "resources/byte_reader.h"

std::optional<InstructionHeader> ReadInstructionHeader(std::span<const uint8_t> code, size_t pos) {
    if (pos >= code.size() || code.size() - pos < 2) return std::nullopt;
    InstructionHeader h;
    h.opcode = code[pos];
    const uint8_t first = code[pos + 1];
    if (first & 0x80) {
        if (code.size() - pos < 3) return std::nullopt;
        // Bytes 81 2C give 1 << 8 | 0x2C, a length of 300.
        h.length = uint32_t(first & 0x7f) << 8 | code[pos + 2];
        h.headerSize = 3;
    } else {
        h.length = first;
        h.headerSize = 2;
    }
    if (h.length < h.headerSize || h.length > code.size() - pos) return std::nullopt;
    return h;
}

void AppendInstructionHeader(std::string& out, uint8_t opcode, uint32_t operandBytes) {
    out.push_back(char(opcode));
    // 125 operand bytes get the short header with length 127; 126 get the long one with length
    // 129.
    if (operandBytes + 2 < 128) {
        out.push_back(char(operandBytes + 2));
        return;
    }
    const uint32_t length = operandBytes + 3;
    out.push_back(char(0x80 | (length >> 8)));
    out.push_back(char(length & 0xff));
}

bool OperandReader::Take(size_t n) {
    // m_at never passes the size, so this subtraction cannot wrap, as m_at + n could.
    if (n > m_bytes.size() - m_at) {
        m_at = m_bytes.size();
        m_ok = false;
        return false;
    }
    m_at += n;
    return true;
}

uint8_t OperandReader::Byte() { return Take(1) ? m_bytes[m_at - 1] : 0; }
uint16_t OperandReader::Word() { return Take(2) ? ReadLe16(&m_bytes[m_at - 2]) : 0; }
uint32_t OperandReader::Dword() { return Take(4) ? ReadLe32(&m_bytes[m_at - 4]) : 0; }

void OperandReader::Skip(size_t n) { Take(n); }

std::span<const uint8_t> OperandReader::Rest() {
    // Fixed reads may already have gone past m_end; the rest is then empty and ok() stays as it
    // was.
    if (m_at >= m_end) return {};
    auto rest = m_bytes.subspan(m_at, m_end - m_at);
    m_at = m_end;
    return rest;
}

std::string OperandReader::Terminated(size_t maxConsumed) {
    std::string out;
    for (size_t i = 0; i < maxConsumed; ++i) {
        if (!Take(1)) return out;
        const char c = char(m_bytes[m_at - 1]);
        if (c == 0) return out;
        out.push_back(c);
    }
    return out;
}

std::string OperandReader::Line(size_t maxLength) {
    std::string out;
    while (out.size() < maxLength) {
        if (!Take(1)) return out;
        const char c = char(m_bytes[m_at - 1]);
        if (c == 0 || c == '\r') return out;
        out.push_back(c);
    }
    // Reached only after maxLength characters; the byte after them is dropped whatever its value.
    Take(1);
    return out;
}
