#pragma once
// A writer of save files for tests and fuzz seeds: the header with its default
// settings, the 64-entry directory, sections placed anywhere, any length.
#include <cstdint>
#include <optional>
#include <vector>

namespace tools {

constexpr uint32_t SAVE_HEADER_SIZE = 3344;
constexpr uint32_t SAVE_DATA_START = 7440;

struct SaveSectionLayout {
    int index = 0;                        // 0..63
    std::vector<uint8_t> data;
    std::optional<uint32_t> offset;       // default: appended after what is placed so far
    std::optional<uint32_t> recordedSize; // default: data.size()
    std::optional<uint32_t> kind;         // default: the kind of the section number
};

struct SaveFileLayout {
    std::vector<SaveSectionLayout> sections;
    bool reservedFilled = false;          // header bytes 8..2887 as 0xFF (after a directory write)
    std::optional<uint32_t> dataStart;    // the header's data-start field
    std::optional<size_t> truncateTo;
};

std::vector<uint8_t> WriteSaveFile(const SaveFileLayout& layout);

// The kind recorded for a section number: slot n gives n + 3, 60 gives 0, 61 gives 1, 63 gives 2.
uint32_t SaveSectionKind(int index);

}  // namespace tools
