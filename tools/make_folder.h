#pragma once
// Output folders of the tools: a path that cannot be a folder (a file in the
// way, no permission) is told on standard error instead of ending the tool
// with an uncaught exception.
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tools {

inline bool MakeFolder(const std::filesystem::path& folder, const char* tool) {
    if (folder.empty()) return true;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) return true;
    std::fprintf(stderr, "%s: cannot make the folder %s: %s\n", tool, folder.c_str(), error.message().c_str());
    return false;
}

}  // namespace tools
