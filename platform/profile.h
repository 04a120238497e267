#pragma once
// Reading "key=value" setup files made for Windows: sections in brackets,
// section and key names matched without regard to ASCII case.
#include <cstddef>
#include <string>

namespace platform {

// The value of key in section of the file at path (a Linux path), or the
// default when the file, the section or the key is absent. Surrounding blanks
// and one pair of matching quotes are removed; the result is cut to size - 1
// bytes, as a caller's buffer of that size would hold it.
std::string ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& defaultValue, size_t size);

// The same over text already in memory.
std::string ReadProfileStringFrom(const std::string& text, const std::string& section, const std::string& key,
                                  const std::string& defaultValue, size_t size);

}  // namespace platform
