#pragma once
// The plain pack: a u16 directory size, 16-byte entries {name, offset}, data.
#include "resources/pack_archive.h"

class CPackSource : public CPackArchive {
protected:
    bool ReadDirectory(platform::File& file, std::vector<PackIndexEntry>& entries) override;
    int Find(const std::vector<PackIndexEntry>& table, std::string_view name, bool cut) const override;
};
