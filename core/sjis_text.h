#pragma once
#include <string>

// Shift-JIS helpers used by text drawing, loaders and path building.
void BeginSjisCodePage();
void EndSjisCodePage();
bool IsSjisCodePageActive();
// 2 when p points at a lead byte followed by a non-zero trail byte, else 1.
int GetSjisCharLength(const char* p);
int GetMbCharLength(const char* p);
// Appends a backslash unless the path is empty or already ends in one; a
// Shift-JIS trail byte 0x5C is not mistaken for a separator.
void AddBackslash(std::string& path);
