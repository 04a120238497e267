// tm_make_rule_mask OUTFILE KIND WIDTH HEIGHT: writes a rule mask of a named
// pattern (horizontal, vertical, diagonal, radial); its folder is made when missing.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/masks/rule_mask_writer.h"
#include "tools/make_folder.h"
#include "tools/usage.h"

int main(int argc, char** argv) {
    constexpr const char* USAGE =
        "tm_make_rule_mask OUTFILE horizontal|vertical|diagonal|radial WIDTH HEIGHT (1 to 4096 each)";
    int w = 0, h = 0;
    if (argc != 5 || tools::AsksForUsage(argc, argv) || !tools::ParseNumber(argv[3], 1, 4096, w) ||
        !tools::ParseNumber(argv[4], 1, 4096, h))
        return tools::Usage(USAGE);
    const auto values = tools::RuleMaskPattern(argv[2], w, h);
    if (!values) return tools::Usage(USAGE);
    const auto bytes = tools::WriteRuleMask(w, h, *values);
    const std::filesystem::path path = argv[1];
    if (!tools::MakeFolder(path.parent_path(), "tm_make_rule_mask")) return 1;
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "tm_make_rule_mask: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
