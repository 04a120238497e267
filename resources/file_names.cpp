/*
 * Tests, cuts and completes entry names by their dots, without touching the disk.
 */
#include "resources/file_names.h"

bool HasExtension(std::string_view name) { return name.substr(0, 260).find('.') != std::string_view::npos; }

std::string StripExtension(std::string_view name, size_t n) {
    const auto dot = name.find('.');
    // For "BG01.kkp" the dot is at 4: n = 8 gives "BG01", n = 2 gives "BG".
    return std::string(name.substr(0, std::min(n, dot == std::string_view::npos ? name.size() : dot)));
}

void AppendDefaultExt(std::string& name, std::string_view extension) {
    if (!HasExtension(name)) name += extension;
}
