// Packs loose game files for the demo build and for hand-made test games.
//   tm_pack sm2 OUT SRC_DIR       an "SM2MPX10" pack of every file in SRC_DIR
//   tm_pack plain OUT SRC_DIR     a plain pack of every file in SRC_DIR
//   tm_pack folder OUT SRC_DIR [NAME...|--first]   a folder part: a copy of the files
//                                (all, the named, or only the first in name order)
//   tm_pack demo STAGING GAME_DIR  the demo's sets: KKD as a sorted pack with a folder
//                                part KKD1 holding its first image, DATA as a plain pack,
//                                ISF, SE, VOICE, WMSC and MIDI as folders
// A missing SRC_DIR gives an empty pack or folder.
#include "tools/packs/pack_writer.h"
#include "tools/make_folder.h"
#include "tools/usage.h"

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

// Pack names hold at most 12 bytes; folders take any name.
std::vector<tools::PackFile> LoadFiles(const fs::path& dir, bool forPack) {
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
        if (forPack && files.back().name.size() > 12) {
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

bool WritePackOf(tools::PackFormat format, const fs::path& out, const fs::path& src) {
    std::error_code ec;
    fs::remove_all(out, ec);
    if (WriteBytes(out, tools::WritePack(format, LoadFiles(src, true)))) return true;
    std::fprintf(stderr, "tm_pack: cannot write %s\n", out.c_str());
    return false;
}

// Copies the files (all, or only the first in name order) into a fresh folder.
bool WriteFolder(const fs::path& out, const fs::path& src, bool firstOnly, const std::vector<std::string>& only) {
    std::error_code ec;
    fs::remove_all(out, ec);
    if (!tools::MakeFolder(out, "tm_pack")) return false;
    const auto files = LoadFiles(src, false);
    for (size_t k = 0; k < files.size(); ++k) {
        const auto& file = files[k];
        bool wanted = firstOnly ? k == 0 : only.empty() || std::find(only.begin(), only.end(), file.name) != only.end();
        if (wanted && !WriteBytes(out / file.name, file.data)) {
            std::fprintf(stderr, "tm_pack: cannot write %s\n", (out / file.name).c_str());
            return false;
        }
    }
    return true;
}

bool PackDemo(const fs::path& staging, const fs::path& game) {
    bool ok = tools::MakeFolder(game, "tm_pack");
    ok = ok && WritePackOf(tools::PackFormat::Sm2, game / "KKD", staging / "KKD");
    ok = ok && WriteFolder(game / "KKD1", staging / "KKD", true, {});
    ok = ok && WritePackOf(tools::PackFormat::Plain, game / "DATA", staging / "DATA");
    for (const char* set : {"ISF", "SE", "VOICE", "WMSC", "MIDI"})
        ok = ok && WriteFolder(game / set, staging / set, false, {});
    return ok;
}

int Usage() {
    return tools::Usage(
        "tm_pack sm2|plain OUT SRC_DIR | tm_pack folder OUT SRC_DIR [NAME...|--first] | tm_pack demo STAGING GAME_DIR");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || tools::AsksForUsage(argc, argv, {"--first"})) return Usage();
    const std::string mode = argv[1];
    const fs::path out = argv[2], src = argv[3];
    if (mode == "sm2" || mode == "plain")
        return WritePackOf(mode == "sm2" ? tools::PackFormat::Sm2 : tools::PackFormat::Plain, out, src) ? 0 : 1;
    if (mode == "folder") {
        const bool firstOnly = argc > 4 && std::string(argv[4]) == "--first";
        if (firstOnly && argc > 5) return Usage();
        std::vector<std::string> only;
        for (int i = 4; i < argc && !firstOnly; ++i) only.push_back(argv[i]);
        return WriteFolder(out, src, firstOnly, only) ? 0 : 1;
    }
    if (mode == "demo" && argc == 4) return PackDemo(out, src) ? 0 : 1;
    return Usage();
}
