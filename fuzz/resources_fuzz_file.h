#pragma once
// The readers of packs and save files work on files: each input is written to
// one scratch folder per process (memory-backed /dev/shm when there is one),
// removed again when the process ends.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

class FuzzScratchFolder {
public:
    static const std::string& Path() {
        static FuzzScratchFolder folder;
        return folder.m_path;
    }
    ~FuzzScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }

private:
    FuzzScratchFolder() {
        const std::string base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        m_path = base + "/tm-fuzz-" + std::to_string(getpid());
        std::error_code ec;
        std::filesystem::create_directories(m_path, ec);
    }
    std::string m_path;
};

inline std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
    const std::string path = FuzzScratchFolder::Path() + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
