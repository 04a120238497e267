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

// Bounded reads of one instruction's operands. A scenario whose length byte is
// shorter than its operands still runs: fixed operands may read on into the
// bytes after the instruction, up to the end of the code and never past it.
// Text that takes the rest of the instruction stops at the instruction's end.
// A read that does not fit yields zeros/empty and clears ok().
class OperandReader {
public:
    explicit OperandReader(std::span<const uint8_t> operands) : m_bytes(operands), m_end(operands.size()) {}
    // `readable` runs from the operands to the end of the code; the instruction
    // holds its first `instructionBytes`.
    OperandReader(std::span<const uint8_t> readable, size_t instructionBytes)
        : m_bytes(readable), m_end(instructionBytes < readable.size() ? instructionBytes : readable.size()) {}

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

    // Bytes left in the instruction.
    size_t Remaining() const { return m_at < m_end ? m_end - m_at : 0; }
    size_t Position() const { return m_at; }
    bool ok() const { return m_ok; }

private:
    std::string Terminated(size_t maxConsumed);
    bool Take(size_t n);

    std::span<const uint8_t> m_bytes;
    size_t m_end;
    size_t m_at = 0;
    bool m_ok = true;
};
