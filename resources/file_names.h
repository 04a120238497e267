#pragma once
// Name helpers shared by the file sources and the loaders.
#include <algorithm>
#include <string>
#include <string_view>

// True when a '.' occurs within the first 260 characters.
bool HasExtension(std::string_view name);
// The name up to its first '.', at most n characters.
std::string StripExtension(std::string_view name, size_t n);
// Appends the extension (".isf", ".ogg" ...) when the name has no '.'.
void AppendDefaultExt(std::string& name, std::string_view extension);
