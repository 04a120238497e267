// Packs loose game files for the demo build and for hand-made test games.
//   tm_pack sm2 OUT SRC_DIR       an "SM2MPX10" pack of every file in SRC_DIR
//   tm_pack plain OUT SRC_DIR     a plain pack of every file in SRC_DIR
//   tm_pack folder OUT SRC_DIR [NAME...|--first]   a folder part: a copy of the files
//                                (all, the named, or only the first in name order)
// A missing SRC_DIR gives an empty pack or folder.
#include "tools/packs/pack_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<tools::PackFile> LoadFiles(const fs::path& dir) {
    std::vector<tools::PackFile> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
        std::ifstream in(path, std::ios::binary);
        files.push_back({path.filename().string(),
                         std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
        if (files.back().name.size() > 12) {
            std::fprintf(stderr, "tm_pack: %s: a pack name holds at most 12 characters\n", path.c_str());
            std::exit(1);
        }
    }
    return files;
}

bool WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

int Usage() {
    std::fprintf(stderr, "usage: tm_pack sm2|plain OUT SRC_DIR | tm_pack folder OUT SRC_DIR [NAME...|--first]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string mode = argv[1];
    const fs::path out = argv[2], src = argv[3];
    std::error_code ec;
    fs::remove_all(out, ec);
    if (mode == "sm2" || mode == "plain") {
        const auto format = mode == "sm2" ? tools::PackFormat::Sm2 : tools::PackFormat::Plain;
        if (!WriteBytes(out, tools::WritePack(format, LoadFiles(src)))) {
            std::fprintf(stderr, "tm_pack: cannot write %s\n", out.c_str());
            return 1;
        }
        return 0;
    }
    if (mode == "folder") {
        fs::create_directories(out);
        const bool firstOnly = argc == 5 && std::string(argv[4]) == "--first";
        const auto files = LoadFiles(src);
        for (size_t k = 0; k < files.size(); ++k) {
            const auto& file = files[k];
            bool wanted = argc == 4 || (firstOnly && k == 0);
            for (int i = 4; i < argc && !firstOnly; ++i) wanted = wanted || file.name == argv[i];
            if (wanted && !WriteBytes(out / file.name, file.data)) {
                std::fprintf(stderr, "tm_pack: cannot write %s\n", (out / file.name).c_str());
                return 1;
            }
        }
        return 0;
    }
    return Usage();
}
