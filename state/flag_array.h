#pragma once
// A growable bit array of flags with 100 condition patterns. Flag n is bit
// (n mod 8) of byte n / 8, least significant bit first.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CSaveFile;

enum { FLAG_PATTERN_COUNT = 100, FLAG_INITIAL_COUNT = 2048 };

class CFlagArray {
public:
    CFlagArray();

    bool Resize(int n);
    // Mode 0 clears, 1 sets, 2 toggles; other modes change nothing. False outside.
    bool Set(int n, int mode);
    bool SetRange(int first, int last, int mode);
    bool Get(int n) const;
    void Move(int source, int destination, int count);

    // Pattern bytes: runs {u16 first byte, u16 count n, n mask bytes}, ended by 0xFF.
    void SetPattern(int index, const uint8_t* bytes, size_t length);
    // Mode 0 all set, 1 all clear, 2 any set, 3 any clear; above 3 as 2.
    bool TestPattern(int index, int mode) const;

    int GetCount() const { return m_nBits; }
    int GetByteCount() const { return m_nBytes; }
    const std::vector<uint8_t>& Bytes() const { return m_bits; }
    // Takes min(byte count, bytes) bytes as the flags' bytes (a save slot, the message-flag section).
    void ReadBytes(std::span<const uint8_t> bytes);

    // Stored ranges: u32 count, then the packed bits. The area is a section's bytes;
    // nothing is read or written outside it or outside the flags.
    // Bytes WriteRange needs for first..last.
    uint32_t StoredRangeSize(int first, int last) const;
    bool WriteRange(std::span<uint8_t> area, int first, int last) const;
    void ReadRange(std::span<const uint8_t> area, int first, int last);
    void PatchRange(std::span<uint8_t> area, int first, int last, int areaIndex) const;
    void ReadRangeAt(std::span<const uint8_t> area, int first, int last, int areaIndex);

private:
    int ClampedLength(int& first, int& last) const;

    std::vector<uint8_t> m_bits;
    int m_nBits = 0;
    int m_nBytes = 0;
    std::array<std::optional<std::vector<uint8_t>>, FLAG_PATTERN_COUNT> m_patterns;
};

// Fills the message flags from the save file's message-flag section, when it exists.
bool LoadMessageFlags(CFlagArray& flags, const CSaveFile& file);
