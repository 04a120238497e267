#include "fuzz/seeds.h"
#include "state/read_mark_set.h"
#include "tools/packs/save_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    CReadMarkSet marks;
    marks.Select("START", 100);
    marks.Select("A", 10);
    // MarkRead names no script, so it depends on the Select call before it.
    marks.MarkRead(3);
    const auto image = marks.BuildImage();
    std::vector<uint8_t> flags = {16, 0, 0, 0, 0xA5, 0x5A, 0, 0};
    // Little-endian 32-bit words: 2, then the two values 7 and 0xFFFFFFFF.
    std::vector<uint8_t> vars = {2, 0, 0, 0, 7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};

    tools::SaveFileLayout full;
    full.reservedFilled = true;
    full.sections = {{0, std::vector<uint8_t>(300, 1), {}, {}, {}},
                     {60, flags, {}, {}, {}},
                     {61, vars, {}, {}, {}},
                     {62, {0xFF, 0x0F}, {}, {}, {}},
                     {63, image, {}, {}, {}}};
    tools::SaveFileLayout original = full;
    // Index 1 is section 60, whose data is 8 bytes while the recorded size becomes 1800000.
    original.sections[1].recordedSize = 60u * 30000u;  // the size existing save files record
    tools::SaveFileLayout overlapping = full;
    overlapping.sections[2].offset = 7440 + 10;
    overlapping.sections.push_back({5, {}, 100u, 50u, {}});
    return {
        {"new", tools::WriteSaveFile({})},
        {"full", tools::WriteSaveFile(full)},
        {"original", tools::WriteSaveFile(original)},
        {"overlapping", tools::WriteSaveFile(overlapping)},
    };
}
