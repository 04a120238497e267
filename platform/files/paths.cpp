/*
 * Finds files on a case-sensitive disk from names written the Windows way. A name is split into
 * checked parts, and each part is looked up by its folded form in a cached listing of the folder
 * reached so far, which yields the spelling on disk for the next step. The listings are shared by
 * all threads under one lock and are rebuilt when the folder's change time or inode differs.
 * Lookups that miss try once more, in case the listing was made too soon after a change.
 */
#include "platform/files/paths.h"

#include "platform/files/ascii_case.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

// Shift-JIS lead bytes: the byte after one is a trail byte, never a separator.
bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// One folder's listing, kept until the folder's change time moves.
struct FolderIndex {
    struct timespec mtime {};
    ino_t inode = 0;
    bool settling = false;  // built within a second of a change: a miss looks again
    std::vector<std::string> names;                  // sorted by folded form
    std::vector<std::string> folded;                 // the same order
    std::unordered_map<std::string, size_t> byFold;  // first name of each folded form
};

std::mutex g_indexLock;
// Keyed by the folder path as given, so two spellings of one folder have an index each; entries
// are refreshed but not removed.
std::map<std::string, FolderIndex> g_indexes;

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Ties in folded form are broken by the raw bytes, so "A.txt" comes before "a.txt" whatever order
// readdir returns. A folder that cannot be opened gives an empty list.
std::vector<std::string> ReadFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return names;
    while (struct dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string fa = FoldAsciiCase(a), fb = FoldAsciiCase(b);
        return fa != fb ? fa < fb : a < b;
    });
    return names;
}

// Calls fn with the folder's index under the lock; false when it is no folder.
// Folder times are coarse, so a change in the same tick as the listing would go
// unseen; a miss in a folder listed right after a change therefore lists it again.
template <typename Fn>
bool WithIndex(const std::string& folder, Fn&& fn, bool relist = false) {
    // Taken before the listing: a change made while the folder is being read then shows as a newer
    // time at the next call.
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    std::lock_guard<std::mutex> lock(g_indexLock);
    FolderIndex& index = g_indexes[folder];
    // Empty names cover a fresh map entry, and also make an empty or unreadable folder be listed
    // again each time.
    if ((relist && index.settling) || index.names.empty() || !SameTime(index.mtime, st.st_mtim) ||
        index.inode != st.st_ino) {
        struct timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        index = FolderIndex{};
        index.mtime = st.st_mtim;
        index.inode = st.st_ino;
        // A folder changed at second 100 and listed at 101 is settling (1 <= 1); listed at 102 it
        // is not. A change time in the future counts as settling too.
        index.settling = now.tv_sec - st.st_mtim.tv_sec <= 1;
        index.names = ReadFolder(folder);
        for (size_t i = 0; i < index.names.size(); ++i) {
            index.folded.push_back(FoldAsciiCase(index.names[i]));
            // emplace keeps the existing entry, so the first name in sorted order wins among names
            // that differ only in case.
            index.byFold.emplace(index.folded.back(), i);
        }
    }
    // fn must copy what it needs and must not call WithIndex: the lock is not recursive, and the
    // index may be rebuilt once it is released.
    fn(index);
    return true;
}

std::optional<std::string> FindInFolder(const std::string& folder, const std::string& part) {
    std::optional<std::string> found;
    auto find = [&](const FolderIndex& index) {
        auto it = index.byFold.find(FoldAsciiCase(part));
        if (it != index.byFold.end()) found = index.names[it->second];
    };
    // The second call lists the folder again only if its index is still settling; otherwise it
    // repeats a cheap lookup.
    if (WithIndex(folder, find) && !found) WithIndex(folder, find, true);
    return found;
}

}  // namespace

// Refusing a leading dot also keeps out "." and "..", so a checked part cannot climb out of its
// folder.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name[0] == '.') return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (IsSjisLead(c)) {
            if (i + 1 >= name.size()) return false;
            // A trail byte may equal an ASCII character: in 0x83 0x5C the second byte is a
            // backslash value but belongs to the character, so the pair is skipped whole.
            const unsigned char t = static_cast<unsigned char>(name[i + 1]);
            if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?') return false;
    }
    return true;
}

// "data\.\a.txt" gives "data" and "a.txt". A leading, doubled or trailing separator is refused,
// and so is a name made only of "." parts.
std::optional<std::vector<std::string>> SplitWindowsPath(std::string_view name) {
    if (name.empty() || name[0] == '\\' || name[0] == '/') return std::nullopt;
    std::vector<std::string> parts;
    std::string current;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        // A lead byte at the very end is added as an ordinary byte below; IsPlainFileName then
        // refuses the part.
        if (IsSjisLead(c) && i + 1 < name.size()) {
            current += name[i];
            current += name[++i];
            continue;
        }
        if (c == '\\' || c == '/') {
            if (!current.empty() && current != ".") parts.push_back(current);
            else if (current.empty()) return std::nullopt;
            current.clear();
            continue;
        }
        current += name[i];
    }
    if (current.empty()) return std::nullopt;
    if (current != ".") parts.push_back(current);
    for (const auto& part : parts)
        if (!IsPlainFileName(part)) return std::nullopt;
    if (parts.empty()) return std::nullopt;
    return parts;
}

// Each part must exist, and each but the last must be a folder, since the next lookup lists it.
// Only the parts are matched without case; folder is used as given.
std::optional<std::string> ResolvePath(const std::string& folder, std::string_view windowsName) {
    auto parts = SplitWindowsPath(windowsName);
    if (!parts) return std::nullopt;
    std::string path = folder;
    for (const auto& part : *parts) {
        auto found = FindInFolder(path, part);
        if (!found) return std::nullopt;
        path = JoinPath(path, *found);
    }
    return path;
}

// Parts not found keep the caller's spelling: "Save\New.dat" with only "save" on disk gives
// "save/New.dat" under folder. No folder is created here.
std::optional<std::string> ResolvePathForWrite(const std::string& folder, std::string_view windowsName) {
    auto parts = SplitWindowsPath(windowsName);
    if (!parts) return std::nullopt;
    std::string path = folder;
    for (size_t i = 0; i < parts->size(); ++i) {
        auto found = FindInFolder(path, (*parts)[i]);
        path = JoinPath(path, found ? *found : (*parts)[i]);
    }
    return path;
}

std::optional<std::string> FindByStem(const std::string& folder, std::string_view stem) {
    if (!IsPlainFileName(stem)) return std::nullopt;
    std::optional<std::string> found;
    auto find = [&](const FolderIndex& index) {
        const std::string key = FoldAsciiCase(stem);
        // "name.*" also matches the bare name, which sorts before every "name.ext".
        if (auto it = index.byFold.find(key); it != index.byFold.end()) {
            found = index.names[it->second];
            return;
        }
        const std::string dotted = key + ".";
        // In sorted order, names that begin with the dotted key stand together from this point, so
        // one test of the first is enough: "bgm." skips "bgm-2.ogg" and picks "bgm.ogg" before
        // "bgm.wav".
        auto it = std::lower_bound(index.folded.begin(), index.folded.end(), dotted);
        if (it != index.folded.end() && it->compare(0, dotted.size(), dotted) == 0)
            found = index.names[size_t(it - index.folded.begin())];
    };
    if (WithIndex(folder, find) && !found) WithIndex(folder, find, true);
    if (!found) return std::nullopt;
    return JoinPath(folder, *found);
}

// Puts one slash at the joint: "a/" and "/b" give "a/b". An empty side returns the other
// unchanged.
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    const bool slashEnd = folder.back() == '/';
    const bool slashStart = name.front() == '/';
    if (slashEnd && slashStart) return folder + name.substr(1);
    if (slashEnd || slashStart) return folder + name;
    return folder + "/" + name;
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    // The names are copied while the lock is held; a path that is no folder leaves the list empty.
    WithIndex(folder, [&](const FolderIndex& index) { names = index.names; });
    return names;
}

bool IsPresent(const std::string& path) {
    struct stat st {};
    // lstat does not follow links, so a link whose target is gone still counts as present, unlike
    // in the two tests below.
    return lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string AbsoluteFolder(const std::string& path) {
    char resolved[PATH_MAX];
    // realpath resolves links and ".." and fails for a missing path; that and a path that is no
    // folder both give an empty string.
    if (!realpath(path.c_str(), resolved) || !IsFolder(resolved)) return {};
    return resolved;
}

}  // namespace platform
