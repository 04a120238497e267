// tm_make_cursor [--icon] OUT: writes a 32x32 cursor (or icon) file of a
// simple ring, for the demo.
#include <cstdio>
#include <cstddef>
#include <cstring>

#include "tools/cursors/cursor_writer.h"
#include "tools/usage.h"

int main(int argc, char** argv) {
    const bool icon = argc == 3 && std::strcmp(argv[1], "--icon") == 0;
    if ((argc != 2 && !icon) || tools::AsksForUsage(argc, argv, {"--icon"}))
        return tools::Usage("tm_make_cursor [--icon] OUT");
    tools::CursorPicture ring;
    ring.hotX = ring.hotY = 16;
    ring.rgba.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const int dx = x - 16, dy = y - 16, d2 = dx * dx + dy * dy;
            uint8_t* p = &ring.rgba[size_t(y * 32 + x) * 4];
            const bool on = d2 <= 15 * 15 && d2 >= 9 * 9;
            p[0] = on ? 230 : 0;
            p[1] = on ? 120 : 0;
            p[2] = on ? 40 : 0;
            p[3] = on ? 255 : 0;
        }
    const auto bytes = tools::WriteCursorFile({ring}, icon);
    FILE* f = std::fopen(argv[argc - 1], "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::fprintf(stderr, "tm_make_cursor: cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
