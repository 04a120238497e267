#pragma once
// A temporary game folder for tests: files, folder parts and packs are added
// to it, and it is removed with everything in it at the end of the test.
//   TempGame game;
//   game.AddPack("KKD", {{"BG01.kkp", bytes}});
//   game.AddFolderPart("KKD1", {{"BG01.kkp", newer}});
//   set.Open(game.Path("KKD"), 10, 0);
#include "tools/packs/pack_writer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

class TempGame {
public:
    TempGame();
    ~TempGame();
    TempGame(const TempGame&) = delete;
    TempGame& operator=(const TempGame&) = delete;

    // The folder (a Linux path) and a path inside it ('/' separated).
    const std::string& Dir() const { return m_dir; }
    std::string Path(std::string_view relative) const;

    // Writes a file, creating the folders on its way.
    void AddFile(std::string_view relative, const std::vector<uint8_t>& bytes);
    void AddFile(std::string_view relative, std::string_view text);
    // A folder part (or any folder) holding the files.
    void AddFolderPart(std::string_view folder, const std::vector<PackFile>& files);
    // A pack file of either format.
    void AddPack(std::string_view name, const std::vector<PackFile>& files,
                 PackFormat format = PackFormat::Sm2, const PackOptions& options = {});

    std::vector<uint8_t> ReadFile(std::string_view relative) const;

private:
    std::string m_dir;
};

}  // namespace tools
