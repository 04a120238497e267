#pragma once
// The one save file: header with the persistent settings, a directory of 64
// sections, and the sections' data. The whole file is held in memory, which
// is always the truth: a commit hands copies of the changed 64 KiB chunks to
// a writer that puts them in place through a journal, so a crash or a full
// disk never leaves a half-written save and a commit costs the window what
// it changed, not what the file holds. A lock keeps a second process out
// while the game runs.
#include "resources/save_file_header.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace platform { class FileLock; }
class CSaveFileWriter;

class CSaveFile {
public:
    CSaveFile();
    virtual ~CSaveFile();
    CSaveFile(const CSaveFile&) = delete;
    CSaveFile& operator=(const CSaveFile&) = delete;

    // Opens or creates the file (a Linux path), finishing a commit that a
    // crash cut short. A missing or empty file is made with the default
    // settings. A damaged file is kept beside it as path + ".bad" and
    // DamageReport() says what was done; false when the file cannot be read,
    // created or locked, or when a damaged file cannot be kept (it is then
    // left untouched; every later operation fails).
    bool Open(const std::string& path);
    // Commits the directory a last time, waits for the writer and lets the lock go.
    void Close();
    // On: commits are written by a thread of their own and a failure is told
    // by the next commit, Flush or TakeWriteFailure. Off (the default): each commit is on disk
    // when it returns, so everything happens in one fixed order.
    void SetBackgroundWrites(bool on);
    // Waits until every commit so far is on disk; false when one failed and was not told yet.
    bool Flush();
    // True once when a background commit failed and no commit or flush told it yet; never waits.
    bool TakeWriteFailure();
    bool IsOpen() const { return m_bOpen; }
    const std::string& Path() const { return m_path; }
    // Empty, or one line to show the player once: the file was damaged and what was kept.
    const std::string& DamageReport() const { return m_damage; }

    // The persistent settings; they reach the disk with the next WriteDirectory.
    SaveFileHeader& Header() { return m_header; }
    const SaveFileHeader& Header() const { return m_header; }

    // Commits the header, the directory and every section's changed data.
    // False on a write error; memory keeps the change and the next commit
    // tries it again.
    bool WriteDirectory();

    const SaveSection& Section(int n) const;
    bool SectionExists(int n) const;
    uint64_t FileSize() const { return m_image.size(); }

    // The bytes of an existing section, bounded by its recorded size and the file.
    std::span<const uint8_t> SectionData(int n) const;
    // The same, to change: the section goes with the next commit.
    std::span<uint8_t> MutableSectionData(int n);

    // Section n starts with these bytes: an existing section is grown when they
    // are larger (its offset stays) and keeps its recorded size when they are
    // smaller, so its room is there for the next time (the rest of it zero); a
    // new one is appended at the end of the file with the given kind. The file is committed; false
    // when the bytes cannot be placed (nothing changes) or the commit failed.
    bool StoreSection(int n, uint32_t kind, std::span<const uint8_t> bytes);
    // The same, all or nothing, for a save the player is told about: the call
    // waits until the commit is on disk, and when any write or sync fails the
    // section, the directory and memory go back to what they held (the old
    // bytes are committed again) and the answer is false.
    bool ReplaceSection(int n, uint32_t kind, std::span<const uint8_t> bytes);
    // Appends a new zero-filled section of the given size (not committed).
    bool AppendSection(int n, uint32_t kind, uint32_t size);
    // Makes room for section n to hold newSize bytes, first from the unowned
    // bytes before the next section, then by moving later sections up (not committed).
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

    // Tests make chosen steps of a commit fail (see platform::JournalStep).
    void SetCommitFault(std::function<bool(int step)> fault);

private:
    bool Commit();
    void CreateFresh();
    // Drops the entries that cannot be right; false when a damaged directory
    // cannot be kept aside first.
    bool CheckSections();
    // Lets the file go without writing anything to it.
    void Abandon();
    // Bytes [offset, offset + count) go with the next commit.
    void MarkChanged(uint64_t offset, uint64_t count);
    void StoreDirectory();
    // Section n's room holds the bytes, then zeros.
    void PutSectionBytes(int n, std::span<const uint8_t> bytes);
    // Where section n's room ends: the next section's start, or the end of the file.
    uint64_t RoomEnd(int n) const;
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
    std::set<uint32_t> m_changed;  // chunks changed since the last commit
    bool m_bBackground = false;
    std::unique_ptr<platform::FileLock> m_pLock;
    std::unique_ptr<CSaveFileWriter> m_pWriter;
};

extern CSaveFile theSaveFile;

// The header's data start when the flag is set (always 7440 here), else 4.
uint32_t GetSaveDataOffset(bool dataStart);
