#pragma once
// The "SM2MPX10" pack: a 32-byte header with the entry count, 20-byte entries
// {name, offset, size} sorted by the pack-name order, data.
#include "resources/pack_archive.h"

class CMpxSource : public CPackArchive {
protected:
    bool ReadDirectory(platform::File& file, std::vector<PackIndexEntry>& entries) override;
    int Find(const std::vector<PackIndexEntry>& table, std::string_view name, bool cut) const override;
};
