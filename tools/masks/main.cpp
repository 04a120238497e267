// tm_make_rule_mask OUTFILE KIND WIDTH HEIGHT: writes a rule mask of a named
// pattern (horizontal, vertical, diagonal, radial); its folder is made when missing.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/masks/rule_mask_writer.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s OUTFILE KIND WIDTH HEIGHT\n", argv[0]);
        return 2;
    }
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    const auto values = w > 0 && h > 0 && w <= 4096 && h <= 4096 ? tools::RuleMaskPattern(argv[2], w, h) : std::nullopt;
    if (!values) {
        std::fprintf(stderr, "tm_make_rule_mask: no pattern %s of %s x %s\n", argv[2], argv[3], argv[4]);
        return 2;
    }
    const auto bytes = tools::WriteRuleMask(w, h, *values);
    const std::filesystem::path path = argv[1];
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "tm_make_rule_mask: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
