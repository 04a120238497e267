#include "resources/pack_source.h"

#include "resources/byte_reader.h"
#include "platform/files/file.h"

#include <algorithm>

bool CPackSource::ReadDirectory(platform::File& file, std::vector<PackIndexEntry>& entries) {
    uint8_t head[2];
    if (!file.ReadAt(0, head, 2)) return false;
    const uint32_t dirSize = ReadLe16(head);
    const size_t count = dirSize / 16;
    // The directory must lie inside the file; the odd remainder of D is never read.
    if (dirSize > file.Size() || 2 + 16 * uint64_t(count) > file.Size()) return false;
    std::vector<uint8_t> dir(16 * count);
    if (count && !file.ReadAt(2, dir.data(), dir.size())) return false;
    entries.assign(count, PackIndexEntry{});
    for (size_t i = 0; i < count; ++i) {
        SetPackEntryName(entries[i], &dir[16 * i]);
        entries[i].offset = ReadLe32(&dir[16 * i + 12]);
    }
    // An entry ends where the next begins (the last at the end of the file);
    // decreasing offsets or offsets past the end give empty entries, never a
    // size that reaches into other entries or beyond the file.
    for (size_t i = 0; i < count; ++i) {
        const uint64_t begin = entries[i].offset;
        const uint64_t end = i + 1 < count ? entries[i + 1].offset : file.Size();
        entries[i].size = end > begin ? uint32_t(std::min<uint64_t>(end - begin, UINT32_MAX)) : 0;
        ClampPackEntry(entries[i], file.Size());
    }
    return true;
}

int CPackSource::Find(const std::vector<PackIndexEntry>& table, std::string_view name, bool) const {
    for (size_t i = 0; i < table.size(); ++i)
        if (ComparePackNames(table[i].name, name) == 0) return int(i);
    return -1;
}
