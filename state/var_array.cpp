#include "state/var_array.h"

#include "resources/byte_reader.h"
#include "platform/random.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The stored count, cut to the values that the area really holds.
int64_t StoredValues(std::span<const uint8_t> area) {
    if (area.size() < 4) return 0;
    return std::min<int64_t>(ReadLe32(area.data()), int64_t(area.size() - 4) / 4);
}

}  // namespace

CVarArray::CVarArray() { Resize(VAR_INITIAL_COUNT); }

bool CVarArray::Resize(int n) {
    try {
        m_values.resize(size_t(std::max(n, 0)), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CVarArray::Set(int n, int32_t value) {
    if (Inside(n)) m_values[size_t(n)] = value;
}

int32_t CVarArray::Get(int n) const { return Inside(n) ? m_values[size_t(n)] : 0; }

void CVarArray::Inc(int n) {
    if (Inside(n)) m_values[size_t(n)] = int32_t(uint32_t(m_values[size_t(n)]) + 1);
}

void CVarArray::Dec(int n) {
    if (Inside(n)) m_values[size_t(n)] = int32_t(uint32_t(m_values[size_t(n)]) - 1);
}

void CVarArray::Fill(int first, int count, int32_t value) {
    const int64_t begin = std::max(first, 0);
    const int64_t end = std::min<int64_t>(int64_t(first) + count, GetCount());
    for (int64_t i = begin; i < end; ++i) m_values[size_t(i)] = value;
}

void CVarArray::Move(int source, int destination, int count) {
    if (count <= 0) return;
    const int64_t srcLast = int64_t(source) + count - 1, dstLast = int64_t(destination) + count - 1;
    if (source < 0 || destination < 0 || srcLast >= GetCount() || dstLast >= GetCount()) return;
    std::memmove(&m_values[size_t(destination)], &m_values[size_t(source)], sizeof(int32_t) * size_t(count));
}

int32_t CVarArray::ResolveOperand(uint32_t raw) const {
    // Bits 30 and 31 become copies of bit 29.
    int32_t value = int32_t(raw << 2) >> 2;
    if (raw & OPERAND_VARIABLE) value = Get(value);
    if ((raw & OPERAND_RANDOM) && value != 0) {
        const int32_t r = platform::Random();
        value = value > 0 ? r % value : -(r % value);
    }
    return value;
}

void CVarArray::Write(std::vector<uint8_t>& out) const {
    const size_t at = out.size();
    out.resize(at + 4 * m_values.size());
    for (size_t i = 0; i < m_values.size(); ++i) WriteLe32(&out[at + 4 * i], uint32_t(m_values[i]));
}

void CVarArray::Read(std::span<const uint8_t> bytes) {
    const size_t n = std::min(bytes.size() / 4, m_values.size());
    for (size_t i = 0; i < n; ++i) m_values[i] = int32_t(ReadLe32(&bytes[4 * i]));
}

void CVarArray::WriteRange(std::span<uint8_t> area, int first, int last, int areaIndex) const {
    const int64_t stored = StoredValues(area);
    first = std::min(first, GetCount() - 1);
    last = std::min(last, GetCount() - 1);
    const int64_t n = std::min<int64_t>(stored, int64_t(last) - first + 1);
    for (int64_t k = 0; k < n; ++k) {
        const int64_t slot = int64_t(areaIndex) + k;
        if (slot < 0 || slot >= stored) continue;
        WriteLe32(&area[size_t(4 + 4 * slot)], uint32_t(Get(int(first + k))));
    }
}

void CVarArray::ReadRange(std::span<const uint8_t> area, int first, int last, int areaIndex) {
    const int64_t stored = StoredValues(area);
    last = std::min(last, GetCount() - 1);
    first = std::max(first, 0);
    const int64_t n = std::min<int64_t>(stored, int64_t(last) - first + 1);
    for (int64_t k = 0; k < n; ++k) {
        const int64_t slot = int64_t(areaIndex) + k;
        if (slot < 0 || slot >= stored) continue;
        Set(int(first + k), int32_t(ReadLe32(&area[size_t(4 + 4 * slot)])));
    }
}
