#pragma once
// The commits of the crash test, shared by the test and the child program it
// kills: step k changes the save file in one commit, the same way every time,
// so the test can replay the steps to learn every state the file may be in.
#include "resources/save_file.h"

#include <vector>

namespace save_steps {

constexpr int SMALL_SLOTS = 1;   // the file is about 7.5 KB
constexpr int LARGE_SLOTS = 60;  // about 4 MB

// The file before step 1: the global areas and equal slots.
inline bool MakeStart(CSaveFile& file, int slots) {
    uint16_t flags = 0, vars = 0;
    if (file.OpenGlobalArea(32, 8, flags, vars) != CSaveFile::GlobalAreaResult::Created) return false;
    const uint32_t slotBytes = slots == SMALL_SLOTS ? 192 : 69780;
    for (int n = 0; n < slots; ++n)
        if (!file.StoreSection(n, uint32_t(n + 3), std::vector<uint8_t>(slotBytes, uint8_t(n)))) return false;
    return true;
}

// One commit: a global variable, a slot rewritten, a slot grown (which moves
// every later slot) together with a setting, or a slot appended.
inline bool Step(CSaveFile& file, int k, int slots) {
    const uint8_t mark = uint8_t(k * 37 + 1);
    switch (k % 4) {
    case 0: {
        auto vars = file.MutableSectionData(SECTION_GLOBAL_VARS);
        vars[4 + 4 * size_t(k % 8)] = mark;
        return file.WriteDirectory();
    }
    case 1: {
        const int n = (k / 4) % slots;
        return file.StoreSection(n, uint32_t(n + 3), std::vector<uint8_t>(file.Section(n).size, mark));
    }
    case 2:
        file.Header().effectSpeed = uint8_t(k % 100);
        return file.StoreSection(0, 3, std::vector<uint8_t>(file.Section(0).size + 100, mark));
    default:
        return file.StoreSection(SECTION_READ_MARKS, 2, std::vector<uint8_t>(size_t(k) * 16, mark));
    }
}

}  // namespace save_steps
