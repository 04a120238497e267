#pragma once
// One instruction of the byte code: an opcode, a length byte (bit 7 set: a
// 15-bit length whose low byte follows), then operands. The length counts the
// whole instruction, header included.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct InstructionHeader {
    uint8_t opcode = 0;
    uint32_t length = 0;      // whole instruction
    uint32_t headerSize = 0;  // 2 or 3
};

// The header at pos, or nullopt when the header or the instruction it
// announces does not fit inside the code, or the length is shorter than its header.
std::optional<InstructionHeader> ReadInstructionHeader(std::span<const uint8_t> code, size_t pos);

// Appends a header for an instruction of `length` bytes in total, choosing the
// 2-byte form below 128 (never the 3-byte form there). Lengths above 32767 are
// the caller's error.
void AppendInstructionHeader(std::string& out, uint8_t opcode, uint32_t operandBytes);

// Bounded reads of one instruction's operands: nothing is ever read past the
// instruction's end; a read that does not fit yields zeros/empty and clears ok().
class OperandReader {
public:
    explicit OperandReader(std::span<const uint8_t> operands) : m_bytes(operands) {}

    uint8_t Byte();
    uint16_t Word();
    uint32_t Dword();
    // Up to and including a zero byte, at most 13 bytes consumed.
    std::string Name() { return Terminated(13); }
    // As a name, at most 28 bytes consumed.
    std::string String() { return Terminated(28); }
    // Bytes up to a zero byte or CR, at most maxLength, and the terminator after
    // them; maxLength bytes without a terminator also consume the byte after them.
    std::string Line(size_t maxLength = 255);
    // The next byte without consuming it; nullopt at the instruction's end.
    std::optional<uint8_t> PeekByte() const {
        if (m_at >= m_bytes.size()) return std::nullopt;
        return m_bytes[m_at];
    }
    // Everything left in the instruction.
    std::span<const uint8_t> Rest();
    void Skip(size_t n);

    size_t Remaining() const { return m_bytes.size() - m_at; }
    size_t Position() const { return m_at; }
    bool ok() const { return m_ok; }

private:
    std::string Terminated(size_t maxConsumed);
    bool Take(size_t n);

    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
    bool m_ok = true;
};
