#include "platform/files/atomic_file.h"

#include "platform/files/durable_calls.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool Fails(const std::function<bool(int)>& fault, int step) { return fault && fault(step); }

bool WriteAll(int fd, const uint8_t* data, size_t size, const std::function<bool(int)>& fault) {
    constexpr size_t CHUNK_BYTES = 64 * 1024;
    size_t done = 0;
    // The body runs at least once, so even empty content asks fault about COMMIT_WRITE.
    do {
        const size_t n = std::min(CHUNK_BYTES, size - done);
        if (Fails(fault, COMMIT_WRITE)) return false;
        size_t chunkDone = 0;
        while (chunkDone < n) {
            const ssize_t put = ::write(fd, data + done + chunkDone, n - chunkDone);
            if (put < 0 && errno == EINTR) continue;
            // Zero counts as failure too, or the loop could spin without progress.
            if (put <= 0) return false;
            chunkDone += size_t(put);
        }
        done += n;
    } while (done < size);
    return true;
}

}  // namespace

bool ReplaceFileContent(const std::string& path, const uint8_t* data, size_t size,
                        const std::function<bool(int step)>& fault) {
    const std::string temp = path + ".new";
    if (Fails(fault, COMMIT_CREATE)) return false;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size, fault);
    ok = ok && !Fails(fault, COMMIT_SYNC) && SyncData(fd, temp);
    // close stands first in the test so that the descriptor is released even after a failed step.
    ok = ::close(fd) == 0 && ok;
    ok = ok && !Fails(fault, COMMIT_RENAME) && RenameFile(temp, path);
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename is done; a folder that cannot be synced still holds the new file.
    return !Fails(fault, COMMIT_SYNC_FOLDER) && SyncFolderOf(path);
}

std::unique_ptr<FileLock> FileLock::Acquire(const std::string& lockPath) {
    // The holder removes the file when it lets go, so a lock taken on a file
    // that has just been removed (or replaced) is no lock: take the new one.
    constexpr int ATTEMPTS = 8;
    for (int attempt = 0; attempt < ATTEMPTS; ++attempt) {
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return nullptr;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return nullptr;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino)
            return std::unique_ptr<FileLock>(new FileLock(fd, lockPath));
        ::close(fd);
    }
    return nullptr;
}

// Removed while still held, so no other process can take a lock on the file that goes.
FileLock::~FileLock() {
    ::unlink(m_path.c_str());
    ::close(m_fd);
}

}  // namespace platform
