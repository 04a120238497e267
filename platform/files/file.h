#pragma once
// A read-only file opened only when it is a regular file (a FIFO or device
// never blocks the game), with 64-bit sizes and checked reads.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class File {
public:
    // Nullptr when the path is missing, not a regular file, or unreadable.
    // sequential hints that the file will be read front to back (music streams).
    static std::unique_ptr<File> Open(const std::string& path, bool sequential = false);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    uint64_t Size() const { return m_size; }
    // Reads up to n bytes at the current position; returns the count read.
    size_t Read(void* out, size_t n);
    // Reads exactly n bytes at offset, or returns false.
    bool ReadAt(uint64_t offset, void* out, size_t n);
    bool Seek(uint64_t offset);
    uint64_t Tell() const { return m_pos; }

private:
    File(int fd, uint64_t size) : m_fd(fd), m_size(size) {}
    int m_fd;
    uint64_t m_size;
    uint64_t m_pos = 0;
};

// The whole of a regular file, or nullopt (missing, not regular, larger than maxBytes, read error).
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes = uint64_t(1) << 32);

}  // namespace platform
