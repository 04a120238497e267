#pragma once
// Helpers the resources tests share for putting text into entries and reading it back.
#include <cstdint>
#include <string>
#include <vector>

#include "resources/file_set.h"

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The whole entry as text, or "<none>" when the set does not find it.
inline std::string Entry(CFileSet& set, const std::string& name) {
    std::vector<uint8_t> out;
    if (!set.ReadWholeEntry(name, out)) return "<none>";
    return std::string(out.begin(), out.end());
}
