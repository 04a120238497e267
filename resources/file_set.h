#pragma once
// A resource set: game data opened by name from a base and its numbered parts
// (KKD, KKD1, KKD2 ...), each a folder or a pack file; a later part overrides
// an earlier one. An optional cache of whole files answers first.
//
// Names are one plain file name ("BG01.kkp", or "BG01" for any extension);
// anything with a separator, "..", a drive, a wildcard or a control byte is
// simply not found, so game data and save files never reach outside the set.
#include "resources/file_source.h"
#include "resources/file_stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Kinds of part.
enum { PART_NONE = 0, PART_FOLDER = 1, PART_PACK = 2, PART_MPX = 3, PART_CACHE = 4 };

class CFileSet {
public:
    CFileSet();
    virtual ~CFileSet();
    CFileSet(const CFileSet&) = delete;
    CFileSet& operator=(const CFileSet&) = delete;

    // basePath is a Linux path: the folder, then the set's base name ("/game/KKD").
    // The base name and its numbered parts are matched without regard to case.
    bool Open(const std::string& basePath, int cacheCount, int access);
    // The same for a base name that comes from game data (a scenario switching a
    // set): it must be one plain name, so it never leaves the folder.
    bool Open(const std::string& folder, std::string_view baseName, int cacheCount, int access);
    void Close();
    bool IsOpen() const { return !m_parts.empty(); }

    // Number of consecutive existing parts: the base, then base + "1", base + "2" ...
    static int CountParts(const std::string& basePath);
    int ProbeType(const std::string& basePath, int index) const;

    // Makes the entry current for GetSize, Seek and Read.
    bool Select(std::string_view name);
    // A stream of its own on the newest part that holds the name (the cache never
    // answers); GetSize then gives that entry's size. The caller owns it.
    std::unique_ptr<CFileStream> OpenHandle(std::string_view name);
    // A stream owned by the set until Release or the next OpenFile; cached entries
    // are served from memory. Null when not found.
    CFileStream* OpenFile(std::string_view name);
    void Release();

    uint32_t GetSize() const;
    // Absolute position inside the current entry.
    void Seek(uint32_t offset);
    uint32_t Read(void* out, uint32_t count);

    // Select, read the whole entry, Release. False when missing or short.
    bool ReadWholeEntry(std::string_view name, std::vector<uint8_t>& out);

    int PartCount() const { return int(m_parts.size()); }
    // Every name the parts hold, each once (names that differ only in case are one), sorted.
    std::vector<std::string> ListNames() const;

private:
    std::unique_ptr<CFileStream> m_pFile;     // handed out by OpenFile
    std::vector<std::unique_ptr<CFileSource>> m_parts;  // index 0 the base; the cache last
    CFileSource* m_pCurrent = nullptr;
    uint32_t m_nHandleSize = 0;                // size of the entry of the last OpenHandle
    bool m_bHandleSizeValid = false;
    bool m_bHasCache = false;
};

// A name cut to a fixed field, as it comes back from a file: the one entry of
// the set whose name begins with it (without regard to case).
enum class PrefixMatch { None, One, Several };
PrefixMatch FindNameByPrefix(const CFileSet& set, std::string_view prefix, std::string& found);

// The path of part index of a base: the base itself, or the base followed by the decimal index.
std::string PartPath(const std::string& basePath, int index);
