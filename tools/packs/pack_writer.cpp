/*
 * Builds pack archives in memory in two layouts: a plain one with 16-byte directory entries, and
 * one marked SM2MPX10 with a 32-byte header and 20-byte entries that also hold sizes. Both writers
 * compute the total size first, then fill directory and data in one pass with a running offset.
 * Only afterwards are chosen fields replaced from the options and the buffer cut, so false values
 * never shift the layout.
 */
#include "tools/packs/pack_writer.h"

#include "platform/files/ascii_case.h"

#include <algorithm>
#include <cstring>

namespace tools {

namespace {

void PutLe16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}

void PutLe32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

// A shorter name is followed by the zeros already in the buffer; a name of 12 bytes or more fills
// the field and has no terminator.
void PutName(std::vector<uint8_t>& v, size_t at, const std::string& name) {
    std::memcpy(&v[at], name.data(), std::min<size_t>(name.size(), 12));
}

// entryAt turns an entry index into the position of the field to replace. The index is not
// checked, so it must name an existing entry.
template <typename Entry>
void Override(std::vector<uint8_t>& out, const std::vector<std::pair<size_t, uint32_t>>& values, Entry entryAt) {
    for (const auto& [index, value] : values) PutLe32(out, entryAt(index), value);
}

void Finish(std::vector<uint8_t>& out, const PackOptions& options) {
    if (options.truncateTo && *options.truncateTo < out.size()) out.resize(*options.truncateTo);
}

}  // namespace

bool PackNameLess(const std::string& a, const std::string& b) {
    return platform::CompareAsciiNoCase(std::string_view(a).substr(0, 12), std::string_view(b).substr(0, 12)) < 0;
}

// Two files of 5 and 3 bytes give a 32-byte directory, offsets 34 and 39 and 42 bytes in all. This
// layout has no size field, so options.sizes has no effect here.
std::vector<uint8_t> WritePlainPack(const std::vector<PackFile>& files, const PackOptions& options) {
    const size_t dir = 16 * files.size();
    size_t total = 2 + dir;
    for (const auto& f : files) total += f.data.size();
    std::vector<uint8_t> out(total, 0);
    PutLe16(out, 0, options.plainDirSize.value_or(uint32_t(dir)));
    size_t at = 2 + dir;
    for (size_t i = 0; i < files.size(); ++i) {
        PutName(out, 2 + 16 * i, files[i].name);
        PutLe32(out, 2 + 16 * i + 12, uint32_t(at));
        std::copy(files[i].data.begin(), files[i].data.end(), out.begin() + std::ptrdiff_t(at));
        at += files[i].data.size();
    }
    // Runs before Finish, which may cut away the very fields to be replaced.
    Override(out, options.offsets, [](size_t i) { return 2 + 16 * i + 12; });
    Finish(out, options);
    return out;
}

std::vector<uint8_t> WriteSm2Pack(const std::vector<PackFile>& input, const PackOptions& options) {
    std::vector<PackFile> files = input;
    // Names alike in their first 12 bytes compare equal, and the stable sort keeps their given
    // order. Indexes in the override lists count entries after this sort.
    if (options.sort)
        std::stable_sort(files.begin(), files.end(),
                         [](const PackFile& a, const PackFile& b) { return PackNameLess(a.name, b.name); });
    const size_t dir = 20 * files.size();
    size_t total = 32 + dir;
    for (const auto& f : files) total += f.data.size();
    std::vector<uint8_t> out(total, 0);
    std::memcpy(out.data(), "SM2MPX10", 8);
    PutLe32(out, 8, options.sm2Count.value_or(uint32_t(files.size())));
    size_t at = 32 + dir;
    for (size_t i = 0; i < files.size(); ++i) {
        PutName(out, 32 + 20 * i, files[i].name);
        PutLe32(out, 32 + 20 * i + 12, uint32_t(at));
        PutLe32(out, 32 + 20 * i + 16, uint32_t(files[i].data.size()));
        std::copy(files[i].data.begin(), files[i].data.end(), out.begin() + std::ptrdiff_t(at));
        at += files[i].data.size();
    }
    Override(out, options.offsets, [](size_t i) { return 32 + 20 * i + 12; });
    Override(out, options.sizes, [](size_t i) { return 32 + 20 * i + 16; });
    Finish(out, options);
    return out;
}

std::vector<uint8_t> WritePack(PackFormat format, const std::vector<PackFile>& files, const PackOptions& options) {
    return format == PackFormat::Plain ? WritePlainPack(files, options) : WriteSm2Pack(files, options);
}

}  // namespace tools
