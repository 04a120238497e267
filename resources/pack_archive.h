#pragma once
// What both pack formats share: the pack file kept open, the directory as two
// lookup tables (names as stored, and cut at their first '.'), and reads bounded
// by the current entry.
#include "resources/file_source.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform { class File; }

struct PackIndexEntry {
    char name[13];    // 12 stored bytes and the zero that ends a 12-character name
    uint32_t offset;  // from the start of the pack file
    uint32_t size;
};

// The pack-name order: ASCII letters without regard to case, then unsigned
// bytes, a name before a longer one that it begins. <0, 0 or >0.
int ComparePackNames(std::string_view a, std::string_view b);

class CPackArchive : public CFileSource {
public:
    CPackArchive();
    ~CPackArchive() override;
    bool Open(const std::string& path, int access) override;
    void Close() override;
    bool Select(std::string_view name) override;
    std::unique_ptr<CFileStream> OpenHandle(std::string_view name) override;
    void Deselect() override { m_pCurrent = nullptr; }
    uint32_t GetSize() const override { return m_pCurrent ? m_pCurrent->size : 0; }
    void Seek(uint32_t offset) override;
    uint32_t Read(void* out, uint32_t count) override;
    uint32_t GetOffset() const override { return m_pCurrent ? m_pCurrent->offset : 0; }

    size_t EntryCount() const { return m_full.size(); }
    std::vector<std::string> ListNames() const override;

protected:
    // Reads the directory of the open pack into the full-name table; sizes are
    // already bounded by the file. False refuses the pack.
    virtual bool ReadDirectory(platform::File& file, std::vector<PackIndexEntry>& entries) = 0;
    // The index of the name in the table, or -1.
    virtual int Find(const std::vector<PackIndexEntry>& table, std::string_view name, bool cut) const = 0;

private:
    const PackIndexEntry* Lookup(std::string_view name) const;

    std::string m_path;
    std::unique_ptr<platform::File> m_pFile;
    std::vector<PackIndexEntry> m_full;
    std::vector<PackIndexEntry> m_cut;
    const PackIndexEntry* m_pCurrent = nullptr;
    uint32_t m_nPos = 0;  // inside the current entry
    int m_nAccess = 0;
};

// Stores a 12-byte directory name into an entry (the 13th byte ends it).
void SetPackEntryName(PackIndexEntry& entry, const uint8_t* stored);
// Keeps an entry inside a file of fileSize bytes.
void ClampPackEntry(PackIndexEntry& entry, uint64_t fileSize);
