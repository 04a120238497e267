#include "state/flag_array.h"

#include "resources/byte_reader.h"
#include "resources/save_file.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

bool GetBit(std::span<const uint8_t> bytes, int64_t bit) {
    return bit >= 0 && uint64_t(bit) / 8 < bytes.size() && (bytes[size_t(bit / 8)] >> (bit % 8) & 1);
}

void PutBit(std::span<uint8_t> bytes, int64_t bit, bool value) {
    if (bit < 0 || uint64_t(bit) / 8 >= bytes.size()) return;
    const auto mask = uint8_t(1u << (bit % 8));
    bytes[size_t(bit / 8)] = value ? uint8_t(bytes[size_t(bit / 8)] | mask) : uint8_t(bytes[size_t(bit / 8)] & ~mask);
}

// The stored count, cut to the bits that the area really holds.
int64_t StoredBits(std::span<const uint8_t> area) {
    if (area.size() < 4) return 0;
    return std::min<int64_t>(ReadLe32(area.data()), int64_t(area.size() - 4) * 8);
}

}  // namespace

CFlagArray::CFlagArray() { Resize(FLAG_INITIAL_COUNT); }

bool CFlagArray::Resize(int n) {
    const int bytes = std::max((n - 1) / 8 + 1, 1);
    try {
        m_bits.resize(size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Flags cut off by a smaller size come back clear when the array grows again.
    if (n > 0 && n % 8) m_bits[size_t(bytes - 1)] &= uint8_t((1u << (n % 8)) - 1);
    m_nBits = std::max(n, 0);
    m_nBytes = bytes;
    return true;
}

bool CFlagArray::Set(int n, int mode) {
    if (n < 0 || n >= m_nBits) return false;
    const auto mask = uint8_t(1u << (n % 8));
    uint8_t& b = m_bits[size_t(n / 8)];
    if (mode == 0) b = uint8_t(b & ~mask);
    else if (mode == 1) b = uint8_t(b | mask);
    else if (mode == 2) b = uint8_t(b ^ mask);
    return true;
}

bool CFlagArray::SetRange(int first, int last, int mode) {
    for (int64_t n = first; n <= last; ++n)
        if (!Set(int(n), mode)) return false;
    return true;
}

bool CFlagArray::Get(int n) const { return n >= 0 && n < m_nBits && (m_bits[size_t(n / 8)] >> (n % 8) & 1); }

void CFlagArray::Move(int source, int destination, int count) {
    if (count <= 0) return;
    const int64_t srcLast = int64_t(source) + count - 1, dstLast = int64_t(destination) + count - 1;
    if (source < 0 || destination < 0 || srcLast >= m_nBits || dstLast >= m_nBits) return;
    // Backwards when the source lies below, so the source's old values arrive.
    if (source < destination) {
        for (int i = count - 1; i >= 0; --i) Set(destination + i, Get(source + i) ? 1 : 0);
    } else {
        for (int i = 0; i < count; ++i) Set(destination + i, Get(source + i) ? 1 : 0);
    }
}

void CFlagArray::SetPattern(int index, const uint8_t* bytes, size_t length) {
    if (index < 0 || index >= FLAG_PATTERN_COUNT) return;
    m_patterns[size_t(index)] = std::vector<uint8_t>(bytes, bytes + length);
}

bool CFlagArray::TestPattern(int index, int mode) const {
    if (index < 0 || index >= FLAG_PATTERN_COUNT || !m_patterns[size_t(index)]) return false;
    if (mode > 3) mode = 2;
    const std::vector<uint8_t>& p = *m_patterns[size_t(index)];
    // Modes 0 and 1 hold until a byte disagrees; 2 and 3 fail until one agrees.
    const bool untilHit = mode >= 2;
    size_t at = 0;
    while (at < p.size() && p[at] != 0xFF && at + 4 <= p.size()) {
        const size_t first = ReadLe16(&p[at]);
        const size_t count = ReadLe16(&p[at + 2]);
        at += 4;
        for (size_t k = 0; k < count && at < p.size(); ++k, ++at) {
            const size_t i = first + k;
            if (i >= size_t(m_nBytes)) continue;
            const uint8_t m = p[at], b = uint8_t(m_bits[i] & m);
            const bool hit = (mode == 0 || mode == 3) ? b != m : b != 0;
            if (hit) return untilHit;
        }
    }
    return !untilHit;
}

void CFlagArray::ReadBytes(std::span<const uint8_t> bytes) {
    const size_t n = std::min(bytes.size(), m_bits.size());
    if (n) std::memcpy(m_bits.data(), bytes.data(), n);
}

int CFlagArray::ClampedLength(int& first, int& last) const {
    first = std::min(first, m_nBits - 1);
    last = std::min(last, m_nBits - 1);
    return last >= first ? last - first + 1 : 0;
}

uint32_t CFlagArray::StoredRangeSize(int first, int last) const {
    const int n = ClampedLength(first, last);
    return 4 + uint32_t((int64_t(n) + 7) / 8);
}

bool CFlagArray::WriteRange(std::span<uint8_t> area, int first, int last) const {
    const int n = ClampedLength(first, last);
    if (area.size() < StoredRangeSize(first, last)) return false;
    WriteLe32(area.data(), uint32_t(n));
    auto bits = area.subspan(4, size_t((int64_t(n) + 7) / 8));
    std::fill(bits.begin(), bits.end(), uint8_t(0));
    for (int k = 0; k < n; ++k) PutBit(bits, k, Get(first + k));
    return true;
}

void CFlagArray::ReadRange(std::span<const uint8_t> area, int first, int last) {
    const int length = ClampedLength(first, last);
    const int64_t n = std::min<int64_t>(StoredBits(area), length);
    const auto bits = area.size() >= 4 ? area.subspan(4) : std::span<const uint8_t>();
    for (int64_t k = 0; k < n; ++k) Set(int(first + k), GetBit(bits, k) ? 1 : 0);
    for (int64_t k = n; k < length; ++k) Set(int(first + k), 0);
}

void CFlagArray::PatchRange(std::span<uint8_t> area, int first, int last, int areaIndex) const {
    const int length = ClampedLength(first, last);
    const int64_t n = std::min<int64_t>(StoredBits(area), length);
    if (area.size() < 4) return;
    auto bits = area.subspan(4);
    for (int64_t k = 0; k < n; ++k) PutBit(bits, int64_t(areaIndex) + k, Get(int(first + k)));
}

void CFlagArray::ReadRangeAt(std::span<const uint8_t> area, int first, int last, int areaIndex) {
    const int length = ClampedLength(first, last);
    const int64_t n = std::min<int64_t>(StoredBits(area), length);
    if (area.size() < 4) return;
    auto bits = area.subspan(4);
    for (int64_t k = 0; k < n; ++k) {
        const int64_t bit = int64_t(areaIndex) + k;
        if (bit < 0 || uint64_t(bit) / 8 >= bits.size()) continue;
        Set(int(first + k), GetBit(bits, bit) ? 1 : 0);
    }
}

bool LoadMessageFlags(CFlagArray& flags, const CSaveFile& file) {
    if (file.SectionExists(SECTION_MESSAGE_FLAGS)) flags.ReadBytes(file.SectionData(SECTION_MESSAGE_FLAGS));
    return true;
}
