#include "platform/files/journaled_file.h"

#include "platform/files/durable_calls.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace platform {

namespace {

// Journal: magic, u64 file size, u32 fingerprint, u32 chunk count, then per
// chunk u32 index, u32 length and the bytes; last a CRC-32 of all before it.
constexpr char MAGIC[8] = {'T', 'M', 'J', 'O', 'U', 'R', 'N', '1'};
constexpr size_t HEADER_BYTES = 24;
constexpr size_t CHUNK_HEADER_BYTES = 8;

struct Entry {
    uint64_t size = 0;
    uint32_t fingerprint = 0;
    std::vector<FileChunk> chunks;
};

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t GetLe32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

uint64_t GetLe64(const uint8_t* p) { return uint64_t(GetLe32(p)) | uint64_t(GetLe32(p + 4)) << 32; }

uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0) {
    // zlib takes lengths as unsigned int: feed large buffers in pieces.
    while (size > 0) {
        const auto n = unsigned(std::min<size_t>(size, 1u << 30));
        crc = uint32_t(crc32(crc, data, n));
        data += n;
        size -= n;
    }
    return crc;
}

size_t ChunkCount(uint64_t size) { return size_t((size + JOURNAL_CHUNK_BYTES - 1) / JOURNAL_CHUNK_BYTES); }

size_t ChunkLength(uint64_t size, uint32_t index) {
    return size_t(std::min<uint64_t>(JOURNAL_CHUNK_BYTES, size - uint64_t(index) * JOURNAL_CHUNK_BYTES));
}

std::vector<uint32_t> ChunkSums(const std::vector<uint8_t>& content) {
    std::vector<uint32_t> sums(ChunkCount(content.size()));
    for (size_t i = 0; i < sums.size(); ++i)
        sums[i] = Crc(content.data() + i * JOURNAL_CHUNK_BYTES, ChunkLength(content.size(), uint32_t(i)));
    return sums;
}

// Of the whole file: its size and every chunk's CRC.
uint32_t Fingerprint(uint64_t size, const std::vector<uint32_t>& sums) {
    std::vector<uint8_t> bytes;
    bytes.reserve(8 + 4 * sums.size());
    PutLe32(bytes, uint32_t(size));
    PutLe32(bytes, uint32_t(size >> 32));
    for (uint32_t s : sums) PutLe32(bytes, s);
    return Crc(bytes.data(), bytes.size());
}

std::vector<uint8_t> BuildJournal(uint64_t size, uint32_t fingerprint, const std::vector<FileChunk>& chunks) {
    size_t total = HEADER_BYTES + 4;
    for (const auto& c : chunks) total += CHUNK_HEADER_BYTES + c.bytes.size();
    std::vector<uint8_t> out(total);
    uint8_t* at = out.data();
    const auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) *at++ = uint8_t(v >> (8 * i));
    };
    std::memcpy(at, MAGIC, sizeof MAGIC);
    at += sizeof MAGIC;
    put32(uint32_t(size));
    put32(uint32_t(size >> 32));
    put32(fingerprint);
    put32(uint32_t(chunks.size()));
    for (const auto& c : chunks) {
        put32(c.index);
        put32(uint32_t(c.bytes.size()));
        if (!c.bytes.empty()) std::memcpy(at, c.bytes.data(), c.bytes.size());
        at += c.bytes.size();
    }
    put32(Crc(out.data(), total - 4));
    return out;
}

// A journal whose every byte is as written, or nothing (torn, empty, foreign).
std::optional<Entry> ParseJournal(const std::vector<uint8_t>& j, uint64_t maxBytes) {
    if (j.size() < HEADER_BYTES + 4 || std::memcmp(j.data(), MAGIC, sizeof MAGIC) != 0) return std::nullopt;
    if (GetLe32(&j[j.size() - 4]) != Crc(j.data(), j.size() - 4)) return std::nullopt;
    Entry e;
    e.size = GetLe64(&j[8]);
    e.fingerprint = GetLe32(&j[16]);
    const uint32_t count = GetLe32(&j[20]);
    if (e.size > maxBytes) return std::nullopt;
    size_t at = HEADER_BYTES;
    const size_t end = j.size() - 4;
    for (uint32_t i = 0; i < count; ++i) {
        if (end - at < CHUNK_HEADER_BYTES) return std::nullopt;
        FileChunk c;
        c.index = GetLe32(&j[at]);
        const uint32_t length = GetLe32(&j[at + 4]);
        at += CHUNK_HEADER_BYTES;
        if (c.index >= ChunkCount(e.size) || length != ChunkLength(e.size, c.index) || end - at < length)
            return std::nullopt;
        c.bytes.assign(j.begin() + std::ptrdiff_t(at), j.begin() + std::ptrdiff_t(at + length));
        at += length;
        e.chunks.push_back(std::move(c));
    }
    if (at != end) return std::nullopt;
    return e;
}

// The whole of an open regular file, or nothing.
std::optional<std::vector<uint8_t>> ReadAll(int fd, uint64_t maxBytes) {
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes) return std::nullopt;
    std::vector<uint8_t> bytes(size_t(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return std::nullopt;
        done += size_t(got);
    }
    return bytes;
}

int OpenRegular(const std::string& path, bool& created) {
    created = ::access(path.c_str(), F_OK) != 0;
    // O_NONBLOCK: a FIFO in the file's place must not hang the open.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

JournaledFile::JournaledFile(int fd, int journalFd, std::string path, std::string journalPath)
    : m_fd(fd), m_journalFd(journalFd), m_path(std::move(path)), m_journalPath(std::move(journalPath)) {}

JournaledFile::~JournaledFile() {
    // An empty journal says nothing; one still needed stays for the next Open.
    struct stat st{};
    if (!m_bUnfinished && ::fstat(m_journalFd, &st) == 0 && st.st_size == 0) ::unlink(m_journalPath.c_str());
    ::close(m_journalFd);
    ::close(m_fd);
}

std::unique_ptr<JournaledFile> JournaledFile::Open(const std::string& path, uint64_t maxBytes,
                                                   std::vector<uint8_t>& content) {
    bool created = false, journalCreated = false;
    const int fd = OpenRegular(path, created);
    if (fd < 0) return nullptr;
    const std::string journalPath = path + ".journal";
    const int journalFd = OpenRegular(journalPath, journalCreated);
    if (journalFd < 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<JournaledFile> file(new JournaledFile(fd, journalFd, path, journalPath));
    auto bytes = ReadAll(fd, maxBytes);
    // Each chunk of the journal is at most one chunk of the file, plus its header.
    auto journal = ReadAll(journalFd, maxBytes + (ChunkCount(maxBytes) + 1) * CHUNK_HEADER_BYTES + HEADER_BYTES + 4);
    if (!bytes || !journal) return nullptr;
    // The new names must outlive a power loss as well as the data.
    if ((created || journalCreated) && !SyncFolderOf(path)) return nullptr;

    if (auto entry = ParseJournal(*journal, maxBytes)) {
        std::vector<uint8_t> after = *bytes;
        after.resize(size_t(entry->size), 0);
        for (const auto& c : entry->chunks)
            std::memcpy(after.data() + size_t(c.index) * JOURNAL_CHUNK_BYTES, c.bytes.data(), c.bytes.size());
        auto sums = ChunkSums(after);
        if (Fingerprint(after.size(), sums) == entry->fingerprint) {
            // A commit a crash cut short: finish it now, or at the next commit.
            file->m_chunkSums = std::move(sums);
            file->m_bRecovered = true;
            content = std::move(after);
            if (file->PutInPlace(entry->size, entry->chunks)) {
                file->ClearJournal();
            } else {
                file->m_bUnfinished = true;
                file->m_unfinishedSize = entry->size;
                file->m_unfinished = std::move(entry->chunks);
            }
            return file;
        }
    }
    // Nothing to finish: a journal that is empty, torn or made for other bytes is dropped.
    if (!journal->empty() && !TruncateFile(journalFd, 0, journalPath)) return nullptr;
    file->m_chunkSums = ChunkSums(*bytes);
    content = std::move(*bytes);
    return file;
}

bool JournaledFile::PutInPlace(uint64_t size, const std::vector<FileChunk>& chunks) {
    if (Fails(FILE_WRITE)) return false;
    for (const auto& c : chunks)
        if (!WriteAt(m_fd, uint64_t(c.index) * JOURNAL_CHUNK_BYTES, c.bytes.data(), c.bytes.size(), m_path)) return false;
    struct stat st{};
    if (::fstat(m_fd, &st) != 0) return false;
    if (uint64_t(st.st_size) != size && !TruncateFile(m_fd, size, m_path)) return false;
    return !Fails(FILE_SYNC) && SyncData(m_fd, m_path);
}

// A journal left after its commit is in place is harmless (it only rewrites
// the same bytes), so a failure here loses nothing.
bool JournaledFile::ClearJournal() { return !Fails(JOURNAL_CLEAR) && TruncateFile(m_journalFd, 0, m_journalPath); }

bool JournaledFile::Commit(uint64_t size, const std::vector<FileChunk>& chunks) {
    // The journal on disk is the only whole copy of an unfinished commit: it
    // is not overwritten before that commit is in place.
    if (m_bUnfinished) {
        if (!PutInPlace(m_unfinishedSize, m_unfinished)) return false;
        m_bUnfinished = false;
        m_unfinished.clear();
    }
    for (const auto& c : chunks)
        if (c.index >= ChunkCount(size) || c.bytes.size() != ChunkLength(size, c.index)) return false;
    m_chunkSums.resize(ChunkCount(size), 0);
    for (const auto& c : chunks) m_chunkSums[c.index] = Crc(c.bytes.data(), c.bytes.size());
    const auto journal = BuildJournal(size, Fingerprint(size, m_chunkSums), chunks);
    if (Fails(JOURNAL_WRITE) || !WriteAt(m_journalFd, 0, journal.data(), journal.size(), m_journalPath) ||
        !TruncateFile(m_journalFd, journal.size(), m_journalPath))
        return false;
    if (Fails(JOURNAL_SYNC) || !SyncData(m_journalFd, m_journalPath)) return false;
    if (!PutInPlace(size, chunks)) {
        m_bUnfinished = true;
        m_unfinishedSize = size;
        m_unfinished = chunks;
        return false;
    }
    return ClearJournal();
}

}  // namespace platform
