// tm_make_kan OUT.Kan [FRAMES [SOUND_SLOT]]: the demo's frame animation, a bright
// bar sweeping over a dusk gradient, with a sound effect as it starts.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/anims/kan_writer.h"
#include "tools/make_folder.h"
#include "tools/usage.h"

namespace {

std::vector<uint32_t> Picture(int frame, int frames) {
    std::vector<uint32_t> p(size_t(KAN_PICTURE_WIDTH) * KAN_PICTURE_HEIGHT);
    const int barX = frame * (KAN_PICTURE_WIDTH - 80) / (frames > 1 ? frames - 1 : 1);
    for (int y = 0; y < KAN_PICTURE_HEIGHT; ++y) {
        const uint32_t sky = uint32_t(40 + y / 5) << 16 | uint32_t(20 + y / 8) << 8 | uint32_t(90 - y / 10);
        for (int x = 0; x < KAN_PICTURE_WIDTH; ++x) {
            p[size_t(y) * KAN_PICTURE_WIDTH + size_t(x)] = x >= barX && x < barX + 80 ? 0x00FFE0A0u : sky;
        }
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 12, slot = 1;
    if (argc < 2 || argc > 4 || tools::AsksForUsage(argc, argv) ||
        (argc > 2 && !tools::ParseNumber(argv[2], 1, 400, frames)) ||
        (argc > 3 && !tools::ParseNumber(argv[3], 0, 31, slot)))
        return tools::Usage("tm_make_kan OUT.Kan [FRAMES (1 to 400) [SOUND_SLOT (0 to 31)]]");
    KanWriter kan;
    kan.Command(KAN_SOUND, uint32_t(slot));
    std::vector<std::vector<uint32_t>> pictures;
    for (int k = 0; k < frames; ++k) pictures.push_back(Picture(k, frames));
    kan.Sequence(pictures, 1);
    kan.Command(KAN_END, 0);
    const auto bytes = kan.Bytes();
    // Steps of a parallel build run in any order: the folder may not be there yet.
    const std::filesystem::path path = argv[1];
    if (!tools::MakeFolder(path.parent_path(), "tm_make_kan")) return 1;
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "tm_make_kan: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
