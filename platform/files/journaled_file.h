#pragma once
// A file changed in place through a redo journal beside it (path + ".journal").
// A commit writes the changed chunks to the journal and syncs it before it
// writes them into the file, so after a crash at any moment the next Open
// finds the file as it was before the commit or after it, never between. The
// journal carries a fingerprint of the whole file it produces: a journal left
// beside another file (an older save copied over it) is never applied.
// Not thread-safe: one thread commits at a time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr size_t JOURNAL_CHUNK_BYTES = 64 * 1024;

// Chunk index covers bytes [index x JOURNAL_CHUNK_BYTES, +JOURNAL_CHUNK_BYTES);
// bytes holds the whole chunk (shorter only at the end of the file).
struct FileChunk {
    uint32_t index = 0;
    std::vector<uint8_t> bytes;
};

// The steps of a commit, for tests that make one of them fail.
enum JournalStep { JOURNAL_WRITE = 0, JOURNAL_SYNC = 1, FILE_WRITE = 2, FILE_SYNC = 3, JOURNAL_CLEAR = 4 };

class JournaledFile {
public:
    // Opens (creating) path for reading and writing and reads it whole into
    // content, after finishing a commit that a crash left in the journal.
    // Null when path or its journal is not a regular file, cannot be read and
    // written, or the file is larger than maxBytes.
    static std::unique_ptr<JournaledFile> Open(const std::string& path, uint64_t maxBytes,
                                               std::vector<uint8_t>& content);
    ~JournaledFile();
    JournaledFile(const JournaledFile&) = delete;
    JournaledFile& operator=(const JournaledFile&) = delete;

    // Makes the file size bytes long with these chunks in place. Every chunk
    // whose bytes changed since the last commit must be among them. False on
    // any failure: the file is then as before or after it, and a later commit
    // that carries the same chunks finishes the work.
    bool Commit(uint64_t size, const std::vector<FileChunk>& chunks);

    // Whether Open took the file's content from a journal a crash left behind.
    bool Recovered() const { return m_bRecovered; }

    // Tests make chosen steps fail: fault is asked before each JournalStep.
    void SetFault(std::function<bool(int step)> fault) { m_fault = std::move(fault); }

private:
    JournaledFile(int fd, int journalFd, std::string path, std::string journalPath);
    bool Fails(int step) const { return m_fault && m_fault(step); }
    // Writes the chunks into the file and syncs it.
    bool PutInPlace(uint64_t size, const std::vector<FileChunk>& chunks);
    bool ClearJournal();

    int m_fd;
    int m_journalFd;
    std::string m_path;
    std::string m_journalPath;
    std::vector<uint32_t> m_chunkSums;  // of the file as the last commit leaves it
    // A commit whose journal is synced but whose in-place writes failed: the
    // journal must stay until they are done, so the next commit does them first.
    bool m_bUnfinished = false;
    uint64_t m_unfinishedSize = 0;
    std::vector<FileChunk> m_unfinished;
    bool m_bRecovered = false;
    std::function<bool(int step)> m_fault;
};

}  // namespace platform
