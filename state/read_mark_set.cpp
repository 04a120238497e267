#include "state/read_mark_set.h"

#include "platform/files/ascii_case.h"
#include "platform/word_order.h"
#include "resources/byte_reader.h"
#include "resources/save_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t NAME_BYTES = 20;
constexpr size_t RECORD_BYTES = 28;

std::string_view StoredName(std::string_view name) { return name.substr(0, NAME_BYTES - 1); }

}  // namespace

// Whatever order a file holds its entries in, each is found.
int CReadMarkSet::Find(std::string_view name) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (platform::CompareAsciiNoCase(name, m_entries[i].name) == 0) return int(i);
    return -1;
}

bool CReadMarkSet::Select(std::string_view name, uint32_t messageCount) {
    if (messageCount == 0) return true;
    name = StoredName(name);
    const int found = Find(name);
    if (found >= 0) {
        m_nSelected = found;
        auto& bits = m_entries[size_t(found)].bits;
        if (uint64_t(bits.size()) * 8 < messageCount) bits.resize(size_t(messageCount / 32) * 4 + 4, 0);
        return true;
    }
    Entry entry{std::string(name), std::vector<uint8_t>(size_t((messageCount / 8) & ~3u) + 4, 0)};
    // After the last entry that sorts before the name, at the head when none does.
    size_t at = 0;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (platform::CompareWordOrder(m_entries[i].name, name) < 0) at = i + 1;
    m_entries.insert(m_entries.begin() + std::ptrdiff_t(at), std::move(entry));
    m_nSelected = int(at);
    return true;
}

bool CReadMarkSet::IsRead(uint32_t message) const {
    if (m_nSelected < 0) return false;
    const auto& bits = m_entries[size_t(m_nSelected)].bits;
    return message / 8 < bits.size() && (bits[message / 8] >> (message % 8) & 1);
}

void CReadMarkSet::MarkRead(uint32_t message) {
    if (m_nSelected < 0) return;
    auto& bits = m_entries[size_t(m_nSelected)].bits;
    if (message / 8 < bits.size()) bits[message / 8] = uint8_t(bits[message / 8] | (1u << (message % 8)));
}

uint32_t CReadMarkSet::GetImageSize() const {
    uint64_t size = 8 + RECORD_BYTES * m_entries.size();
    for (const auto& e : m_entries) size += e.bits.size();
    return uint32_t(size);
}

std::vector<uint8_t> CReadMarkSet::BuildImage() const {
    std::vector<uint8_t> image(GetImageSize(), 0);
    WriteLe32(&image[0], uint32_t(image.size()));
    WriteLe32(&image[4], uint32_t(m_entries.size()));
    uint32_t bitsAt = uint32_t(8 + RECORD_BYTES * m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        uint8_t* record = &image[8 + RECORD_BYTES * i];
        std::memcpy(record, m_entries[i].name.data(), m_entries[i].name.size());
        WriteLe32(record + 20, uint32_t(m_entries[i].bits.size()));
        WriteLe32(record + 24, bitsAt);
        if (!m_entries[i].bits.empty()) std::memcpy(&image[bitsAt], m_entries[i].bits.data(), m_entries[i].bits.size());
        bitsAt += uint32_t(m_entries[i].bits.size());
    }
    return image;
}

bool CReadMarkSet::ReadImage(std::span<const uint8_t> image) {
    Clear();
    if (image.size() < 8) return false;
    const uint32_t size = ReadLe32(image.data());
    if (size < 8 || size > image.size()) return false;
    image = image.first(size);
    const uint64_t count = ReadLe32(image.data() + 4);
    bool whole = 8 + RECORD_BYTES * count <= size;
    const uint64_t records = std::min<uint64_t>(count, (size - 8) / RECORD_BYTES);
    for (uint64_t i = 0; i < records; ++i) {
        const uint8_t* record = image.data() + 8 + RECORD_BYTES * i;
        const uint32_t bytes = ReadLe32(record + 20);
        const uint32_t offset = ReadLe32(record + 24);
        if (uint64_t(offset) + bytes > size) {
            whole = false;
            continue;
        }
        const size_t nameLength = size_t(std::find(record, record + NAME_BYTES - 1, 0) - record);
        const std::string name(reinterpret_cast<const char*>(record), nameLength);
        const auto bits = image.subspan(offset, bytes);
        // A name met twice (as an older build could write it) keeps one entry with both entries' marks.
        const int found = Find(name);
        if (found < 0) {
            m_entries.push_back({name, {bits.begin(), bits.end()}});
            continue;
        }
        auto& kept = m_entries[size_t(found)].bits;
        if (kept.size() < bits.size()) kept.resize(bits.size(), 0);
        for (size_t b = 0; b < bits.size(); ++b) kept[b] = uint8_t(kept[b] | bits[b]);
    }
    // Kept in the game's own order, so new entries go where its files expect them.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& x, const Entry& y) { return platform::CompareWordOrder(x.name, y.name) < 0; });
    return whole;
}

void CReadMarkSet::Clear() {
    m_entries.clear();
    m_nSelected = -1;
}

bool LoadReadMarks(CReadMarkSet& marks, const CSaveFile& file) {
    if (!file.SectionExists(SECTION_READ_MARKS)) return false;
    return marks.ReadImage(file.SectionData(SECTION_READ_MARKS));
}

bool SaveReadMarks(const CReadMarkSet& marks, CSaveFile& file) {
    const auto image = marks.BuildImage();
    return file.StoreSection(SECTION_READ_MARKS, 2, image);
}
