#pragma once
// Game folders made on Windows: names in game data use backslashes and are
// matched without regard to case. Everything above platform/ speaks in these
// Windows-style names; only this layer knows the Linux path rules.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True for one plain file name from game data or a save file: not empty, no
// '/', '\\', ':', '*', '?', no control bytes, not "." or "..", no leading '.',
// at most 255 bytes. Shift-JIS trail bytes (0x5C is a valid trail byte) are
// stepped over, so a two-byte character is never taken for a separator.
bool IsPlainFileName(std::string_view name);

// Splits a Windows-style relative name ("DATA\\bg\\A.kkp", ".\\QUELB.SUF") into
// its parts, stepping over Shift-JIS pairs. Empty when the name is absolute,
// names a drive, or has a part that is not a plain file name (so ".." never
// escapes its folder).
std::optional<std::vector<std::string>> SplitWindowsPath(std::string_view name);

// Resolves a Windows-style relative name against a folder (a Linux path),
// matching each part without regard to ASCII case. Returns the Linux path of
// the existing entry, or nullopt. Folder listings are cached per folder and
// refreshed when the folder changes.
std::optional<std::string> ResolvePath(const std::string& folder, std::string_view windowsName);

// The Linux path for a name that may not exist yet (a file to be created):
// existing parts are matched without regard to case, the last part is kept as
// given. Empty when the name is not a safe relative name.
std::optional<std::string> ResolvePathForWrite(const std::string& folder, std::string_view windowsName);

// The first entry of the folder, in ListFolder's order, that a Windows search
// for "stem.*" finds (the bare stem, or stem + "." + anything, any case), as a
// Linux path. Nullopt when none or the stem is not a plain name.
std::optional<std::string> FindByStem(const std::string& folder, std::string_view stem);

// Joins a folder and a relative Linux path with exactly one '/'.
std::string JoinPath(const std::string& folder, const std::string& name);

// Entries of a folder (names only), sorted by their ASCII-case-folded form.
std::vector<std::string> ListFolder(const std::string& folder);

// True when anything (file, folder, FIFO, dangling link) has this name.
bool IsPresent(const std::string& path);
bool IsFolder(const std::string& path);
bool IsRegularFile(const std::string& path);

// The absolute path of a folder, links and "." and ".." resolved; empty when
// the path names no folder.
std::string AbsoluteFolder(const std::string& path);

}  // namespace platform
