#pragma once
// A growable array of signed 32-bit variables, which also resolves value operands.
#include <cstdint>
#include <span>
#include <vector>

enum { VAR_INITIAL_COUNT = 2048 };

// Value operands: bit 31 takes a variable's value, bit 30 asks for a random number.
enum : uint32_t { OPERAND_VARIABLE = 0x80000000u, OPERAND_RANDOM = 0x40000000u };

class CVarArray {
public:
    CVarArray();

    bool Resize(int n);
    void Set(int n, int32_t value);
    int32_t Get(int n) const;
    void Inc(int n);
    void Dec(int n);
    void Fill(int first, int count, int32_t value);
    void Move(int source, int destination, int count);

    // The 30-bit signed number of the low bits (bit 29 its sign); with bit 31 the
    // variable of that number; with bit 30 a random number below it (r mod n, or
    // -(r mod n) for a negative n), r drawn from the runtime's one sequence.
    int32_t ResolveOperand(uint32_t raw) const;

    int GetCount() const { return int(m_values.size()); }
    // All values, little-endian, appended (a save slot).
    void Write(std::vector<uint8_t>& out) const;
    // Takes as many values as both the bytes and the array hold.
    void Read(std::span<const uint8_t> bytes);

    // Stored ranges: u32 count, then the values; nothing is touched outside the area.
    void WriteRange(std::span<uint8_t> area, int first, int last, int areaIndex) const;
    void ReadRange(std::span<const uint8_t> area, int first, int last, int areaIndex);

private:
    bool Inside(int n) const { return n >= 0 && n < int(m_values.size()); }
    std::vector<int32_t> m_values;
};
