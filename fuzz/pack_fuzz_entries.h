#pragma once
// What both pack fuzz targets do with a directory: take the names it stores
// and read what each finds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/file_source.h"

// Up to 64 names of 12 bytes from records of stride bytes starting at first,
// each cut at its first zero.
inline std::vector<std::string> StoredPackNames(const uint8_t* data, size_t size, size_t first, size_t stride) {
    std::vector<std::string> names;
    for (size_t i = 0; i < 64; ++i) {
        const size_t at = first + stride * i;
        if (at + 12 > size) break;
        std::string name(reinterpret_cast<const char*>(data + at), 12);
        name.resize(name.find('\0') == std::string::npos ? 12 : name.find('\0'));
        names.push_back(std::move(name));
    }
    return names;
}

// Reads the selected entry, at most 1 MiB of it, into buf.
inline void ReadSelectedEntry(CFileSource& pack, std::vector<uint8_t>& buf) {
    buf.resize(pack.GetSize() > (1u << 20) ? (1u << 20) : pack.GetSize());
    pack.Read(buf.data(), uint32_t(buf.size()));
}
