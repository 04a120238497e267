/*
 * Opens regular files for reading and keeps its own position: pread takes the offset from m_pos,
 * not from the descriptor. The size is taken once at opening, and ReadAt and Seek check against
 * it, while Read stops where the data ends.
 */
#include "platform/files/file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<File> File::Open(const std::string& path, bool sequential) {
    // O_NONBLOCK so that opening a FIFO returns at once; the type test refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    posix_fadvise(fd, 0, 0, sequential ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);
    return std::unique_ptr<File>(new File(fd, uint64_t(st.st_size)));
}

File::~File() { ::close(m_fd); }

size_t File::Read(void* out, size_t n) {
    size_t done = 0;
    auto* p = static_cast<uint8_t*>(out);
    while (done < n) {
        const ssize_t got = ::pread(m_fd, p + done, n - done, off_t(m_pos));
        if (got < 0 && errno == EINTR) continue;
        // End of file and an error both end the loop; the caller sees a short count.
        if (got <= 0) break;
        done += size_t(got);
        m_pos += uint64_t(got);
    }
    return done;
}

bool File::ReadAt(uint64_t offset, void* out, size_t n) {
    // Subtracting avoids the overflow of offset + n: with size 100 and offset 90, n = 20 fails as
    // 20 > 10.
    if (offset > m_size || n > m_size - offset) return false;
    m_pos = offset;
    return Read(out, n) == n;
}

bool File::Seek(uint64_t offset) {
    if (offset > m_size) return false;
    m_pos = offset;
    return true;
}

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path, uint64_t maxBytes) {
    auto file = File::Open(path);
    if (!file || file->Size() > maxBytes) return std::nullopt;
    std::vector<uint8_t> bytes(size_t(file->Size()));
    // A file that shrank after opening reads short and gives nothing.
    if (file->Read(bytes.data(), bytes.size()) != bytes.size()) return std::nullopt;
    return bytes;
}

}  // namespace platform
