#include "state/bit_table.h"

#include <cstddef>
#include <new>

CBitTable::CBitTable() : m_bytes(256, 0) {}

bool CBitTable::Get(int n) const { return n >= 0 && n < GetBitCount() && (m_bytes[size_t(n / 8)] >> (n % 8) & 1); }

void CBitTable::Set(int n, bool value) {
    if (n < 0) return;
    if (n >= GetBitCount() && !Resize(int((int64_t(n) + 31) / 32 * 32))) return;
    const auto mask = uint8_t(1u << (n % 8));
    uint8_t& b = m_bytes[size_t(n / 8)];
    b = value ? uint8_t(b | mask) : uint8_t(b & ~mask);
}

bool CBitTable::Resize(int bytes) {
    if (bytes < 0) return false;
    try {
        m_bytes.resize(m_bytes.size() + size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
