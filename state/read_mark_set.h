#pragma once
// Per scenario, one bit per numbered message that the player has read. The
// entries are kept sorted by name in the game's own order (platform::
// CompareWordOrder), and are saved as one image in the save file's read-mark
// section.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CSaveFile;

class CReadMarkSet {
public:
    // Selects (creating or growing) the scenario's entry; a count of 0 changes nothing.
    bool Select(std::string_view name, uint32_t messageCount);
    // Indexes beyond the selected entry's bits read as unread and are never marked.
    bool IsRead(uint32_t message) const;
    void MarkRead(uint32_t message);
    // No entry selected: nothing reads as read and nothing is marked.
    void Deselect() { m_nSelected = -1; }

    // Image: u32 size, u32 count, 28-byte records {name[20], u32 bytes, u32 offset}, then the bits.
    uint32_t GetImageSize() const;
    std::vector<uint8_t> BuildImage() const;
    // Rebuilds the set from an image; false when it was damaged (the good records are kept).
    bool ReadImage(std::span<const uint8_t> image);
    void Clear();

    size_t EntryCount() const { return m_entries.size(); }
    // The entry's name and byte count, in list order (tests and tools).
    const std::string& EntryName(size_t i) const { return m_entries[i].name; }
    uint32_t EntryBytes(size_t i) const { return uint32_t(m_entries[i].bits.size()); }

private:
    struct Entry {
        std::string name;  // at most 19 bytes, as the image keeps them
        std::vector<uint8_t> bits;
    };
    int Find(std::string_view name) const;

    std::vector<Entry> m_entries;  // list order
    int m_nSelected = -1;
};

// The engine's load and save of the read marks through the save file.
bool LoadReadMarks(CReadMarkSet& marks, const CSaveFile& file);
bool SaveReadMarks(const CReadMarkSet& marks, CSaveFile& file);
