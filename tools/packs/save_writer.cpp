/*
 * Builds a save file image in memory: a fixed header, a directory of 64-byte entries, then section
 * data. Sections are placed in list order, each growing the buffer if needed before its directory
 * entry is written, and a cut to the wanted length comes last.
 */
#include "tools/packs/save_writer.h"

#include <algorithm>
#include <cstring>

namespace tools {

namespace {

void PutLe32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

}  // namespace

uint32_t SaveSectionKind(int index) {
    if (index < 60) return uint32_t(index + 3);
    if (index == 60) return 0;
    if (index == 61) return 1;
    // Index 62 falls through to 0, the same kind as 60.
    return index == 63 ? 2 : 0;
}

std::vector<uint8_t> WriteSaveFile(const SaveFileLayout& layout) {
    std::vector<uint8_t> out(SAVE_DATA_START, 0);
    PutLe32(out, 0, layout.dataStart.value_or(SAVE_DATA_START));
    PutLe32(out, 4, 64);
    if (layout.reservedFilled) std::fill(out.begin() + 8, out.begin() + 2888, uint8_t(0xFF));
    out[2888] = 13;
    out[2891] = 1;
    std::fill(out.begin() + 3088, out.begin() + 3343, uint8_t(3));
    for (const auto& section : layout.sections) {
        // Without an explicit offset a section starts at the current end, the first one at 7440.
        // An explicit offset may overlap earlier bytes, and then the later section wins.
        const uint32_t offset = section.offset.value_or(uint32_t(out.size()));
        // A section without data may point anywhere, even past the end of the file.
        if (!section.data.empty()) {
            const size_t end = size_t(offset) + section.data.size();
            if (out.size() < end) out.resize(end, 0);
            std::copy(section.data.begin(), section.data.end(), out.begin() + offset);
        }
        // Index 5 gives 3344 + 320 = 3664. The index must be 0..63 to stay inside the directory.
        const size_t entry = SAVE_HEADER_SIZE + 64 * size_t(section.index);
        PutLe32(out, entry, offset);
        PutLe32(out, entry + 4, section.recordedSize.value_or(uint32_t(section.data.size())));
        PutLe32(out, entry + 8, section.kind.value_or(SaveSectionKind(section.index)));
    }
    if (layout.truncateTo && *layout.truncateTo < out.size()) out.resize(*layout.truncateTo);
    return out;
}

}  // namespace tools
