#include "resources/mpx_source.h"

#include "resources/byte_reader.h"
#include "platform/files/file.h"

bool CMpxSource::ReadDirectory(platform::File& file, std::vector<PackIndexEntry>& entries) {
    uint8_t head[32];
    if (!file.ReadAt(0, head, sizeof head)) return false;
    const uint64_t count = ReadLe32(head + 8);
    // A directory that would reach past the end of the file refuses the pack.
    if (32 + 20 * count > file.Size()) return false;
    std::vector<uint8_t> dir(size_t(20 * count));
    if (count && !file.ReadAt(32, dir.data(), dir.size())) return false;
    entries.assign(size_t(count), PackIndexEntry{});
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint8_t* p = &dir[20 * i];
        SetPackEntryName(entries[i], p);
        entries[i].offset = ReadLe32(p + 12);
        entries[i].size = ReadLe32(p + 16);
        ClampPackEntry(entries[i], file.Size());
    }
    return true;
}

int CMpxSource::Find(const std::vector<PackIndexEntry>& table, std::string_view name, bool cut) const {
    int low = 0, high = int(table.size()) - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = ComparePackNames(name, table[size_t(middle)].name);
        if (order == 0) return middle;
        if (order < 0) high = middle - 1;
        else low = middle + 1;
    }
    // Cut names keep the full names' order, which need not be sorted for them
    // ("A B.x" before "A.x"): a miss looks through them all, first match.
    if (cut) {
        for (size_t i = 0; i < table.size(); ++i)
            if (ComparePackNames(table[i].name, name) == 0) return int(i);
    }
    return -1;
}
