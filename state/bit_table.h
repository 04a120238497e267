#pragma once
// The per-run mark table: a bit table that grows when a bit beyond it is set.
#include <cstddef>
#include <cstdint>
#include <vector>

class CBitTable {
public:
    CBitTable();
    virtual ~CBitTable() = default;

    bool Get(int n) const;
    // Beyond the table, it first grows by n rounded up to a multiple of 32, in bytes.
    void Set(int n, bool value);
    bool Resize(int bytes);

    int GetByteCount() const { return int(m_bytes.size()); }
    int GetBitCount() const { return int(m_bytes.size()) * 8; }

private:
    std::vector<uint8_t> m_bytes;
};
