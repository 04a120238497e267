#pragma once
// The one save file: header with the persistent settings, a directory of 64
// sections, and the sections' data. The whole file is held in memory; every
// change is committed by writing a new file beside it, syncing it and renaming
// it over the old one, so a crash or a full disk never leaves a half-written
// save. A lock keeps a second process out while the game runs.
#include "resources/save_file_header.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform { class FileLock; }

class CSaveFile {
public:
    CSaveFile();
    virtual ~CSaveFile();
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // Opens or creates the file (a Linux path). A missing or empty file is made
    // with the default settings. A damaged file is kept beside it as path +
    // ".bad" and DamageReport() says what was done; false when the file cannot
    // be read, created or locked (every later operation then fails).
    bool Open(const std::string& path);
    // Commits the directory a last time and lets the lock go.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    const std::string& Path() const { return m_path; }
    // Empty, or one line to show the player once: the file was damaged and what was kept.
    const std::string& DamageReport() const { return m_damage; }

    // The persistent settings; they reach the disk with the next WriteDirectory.
    SaveFileHeader& Header() { return m_header; }
    const SaveFileHeader& Header() const { return m_header; }

    // Commits the header, the directory and every section's data. False on any write error.
    bool WriteDirectory();

    const SaveSection& Section(int n) const;
    bool SectionExists(int n) const;
    uint64_t FileSize() const { return m_image.size(); }

    // The bytes of an existing section, bounded by its recorded size and the file.
    std::span<const uint8_t> SectionData(int n) const;
    std::span<uint8_t> MutableSectionData(int n);

    // Section n holds exactly these bytes: an existing section is grown when they
    // are larger (its offset stays), a new one is appended at the end of the
    // file with the given kind. The file is committed; false leaves it as it was.
    bool StoreSection(int n, uint32_t kind, std::span<const uint8_t> bytes);
    // Appends a new zero-filled section of the given size (not committed).
    bool AppendSection(int n, uint32_t kind, uint32_t size);
    // Makes room for section n to hold newSize bytes, moving later sections up (not committed).
    bool GrowSection(int n, uint32_t newSize);
    // Zero bytes inside the file (not committed).
    bool WriteZeros(uint64_t offset, uint64_t count);

    // The global flag and variable counts: the first u32 of section 60 / 61, low 16 bits.
    uint16_t GetGlobalFlagCount() const;
    uint16_t GetGlobalVarCount() const;

    enum class GlobalAreaResult { Read, Created, Failed };
    // Reads the counts of both global sections, or creates the missing one(s)
    // at the end of the file for flagCount flags and varCount variables.
    GlobalAreaResult OpenGlobalArea(uint32_t flagCount, uint32_t varCount, uint16_t& flags, uint16_t& vars);
    // Section 60 holds at least minSize bytes: created at the end of the file
    // (where it overwrites nothing) or grown. Committed; false on failure.
    bool PrepareGlobalFlags(uint32_t minSize);

    // Tests make chosen steps of a commit fail (see platform::CommitStep).
    void SetCommitFault(std::function<bool(int step)> fault) { m_fault = std::move(fault); }

private:
    // What a failed commit puts back, so memory and disk agree.
    struct Snapshot {
        std::vector<uint8_t> image;
        SaveSection sections[SAVE_SECTION_COUNT];
        uint32_t extent[SAVE_SECTION_COUNT];
    };
    Snapshot TakeSnapshot() const;
    void Restore(Snapshot&& snapshot);
    bool Commit();
    void CreateFresh();
    void CheckSections();
    void StoreDirectory();
    bool ValidSection(int n) const { return n >= 0 && n < SAVE_SECTION_COUNT; }

    bool m_bOpen = false;
    std::string m_path;
    std::string m_damage;
    SaveFileHeader m_header;
    SaveSection m_sections[SAVE_SECTION_COUNT];
    // The bytes a section really owns: its recorded size cut at the next
    // section's start and at the end of the file (existing save files
    // record sizes that reach past both).
    uint32_t m_extent[SAVE_SECTION_COUNT];
    std::vector<uint8_t> m_image;  // the file's bytes, header and directory included
    std::unique_ptr<platform::FileLock> m_pLock;
    std::function<bool(int step)> m_fault;
};

extern CSaveFile theSaveFile;

// The header's data start when the flag is set (always 7440 here), else 4.
uint32_t GetSaveDataOffset(bool dataStart);
