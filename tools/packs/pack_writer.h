#pragma once
// Writers of both pack formats, with options that produce the malformed
// variants a reader must survive.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tools {

struct PackFile {
    std::string name;  // at most 12 bytes are stored
    std::vector<uint8_t> data;
};

enum class PackFormat { Plain, Sm2 };

struct PackOptions {
    // Sm2: sort the directory in lookup order (false keeps the given order).
    bool sort = true;
    // Plain: the stored directory size D instead of 16 x count.
    std::optional<uint32_t> plainDirSize;
    // Sm2: the stored entry count instead of the real one.
    std::optional<uint32_t> sm2Count;
    // Stored offsets and sizes of entry i replaced after layout (entry index, value).
    std::vector<std::pair<size_t, uint32_t>> offsets;
    std::vector<std::pair<size_t, uint32_t>> sizes;
    // Cut the finished file to this length.
    std::optional<size_t> truncateTo;
};

std::vector<uint8_t> WritePlainPack(const std::vector<PackFile>& files, const PackOptions& options = {});
std::vector<uint8_t> WriteSm2Pack(const std::vector<PackFile>& files, const PackOptions& options = {});
std::vector<uint8_t> WritePack(PackFormat format, const std::vector<PackFile>& files, const PackOptions& options = {});

// The directory order of the Sm2 format: ASCII letters folded to lower case,
// then unsigned bytes, a prefix before the longer name.
bool PackNameLess(const std::string& a, const std::string& b);

}  // namespace tools
