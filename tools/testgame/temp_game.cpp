/*
 * Creates a uniquely named folder under the system's temporary directory, fills it on request and
 * deletes it when the object goes. Text, folder parts and packs pass through the byte form of
 * AddFile, so a failed write throws in each case.
 */
#include "tools/testgame/temp_game.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tools {

TempGame::TempGame() {
    static std::atomic<int> counter{0};
    const fs::path root = fs::temp_directory_path();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // The process id keeps parallel test runs apart, and the atomic counter keeps objects
        // within one process apart.
        const fs::path dir = root / ("tm-game-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // False also means that the folder already exists, so a leftover is skipped for the next
        // number rather than shared.
        if (fs::create_directory(dir, ec)) {
            m_dir = dir.string();
            return;
        }
    }
    throw std::runtime_error("TempGame: cannot make a temporary folder");
}

TempGame::~TempGame() {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

std::string TempGame::Path(std::string_view relative) const { return (fs::path(m_dir) / fs::path(relative)).string(); }

void TempGame::AddFile(std::string_view relative, const std::vector<uint8_t>& bytes) {
    const fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("TempGame: cannot write " + path.string());
}

void TempGame::AddFile(std::string_view relative, std::string_view text) {
    AddFile(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

void TempGame::AddFolderPart(std::string_view folder, const std::vector<PackFile>& files) {
    // Made here so that an empty file list still leaves a folder.
    fs::create_directories(Path(folder));
    for (const auto& file : files) AddFile(std::string(folder) + "/" + file.name, file.data);
}

void TempGame::AddPack(std::string_view name, const std::vector<PackFile>& files, PackFormat format,
                       const PackOptions& options) {
    AddFile(name, WritePack(format, files, options));
}

std::vector<uint8_t> TempGame::ReadFile(std::string_view relative) const {
    // A file that cannot be opened reads as empty, just like an empty one.
    std::ifstream in(Path(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tools
