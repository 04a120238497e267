/*
 * Wraps the system calls of a commit: each function makes its call, then reports it with a path
 * through Tell, whether it worked or not. The one observer is shared by all threads behind a
 * mutex. The order of writes, syncs and renames is up to the caller.
 */
#include "platform/files/durable_calls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {

// Commits run on a writer thread as well as the window's.
std::mutex& ObserverLock() {
    static std::mutex lock;
    return lock;
}

DurableCallObserver& Observer() {
    static DurableCallObserver observer;
    return observer;
}

// The lock is held while the observer runs, so an observer must not call back into these
// functions.
void Tell(DurableCall call, const std::string& path) {
    std::lock_guard<std::mutex> hold(ObserverLock());
    if (Observer()) Observer()(call, path);
}

// "a/b" gives "a", "/b" gives "/" and a bare "b" gives ".".
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void SetDurableCallObserver(DurableCallObserver observer) {
    std::lock_guard<std::mutex> hold(ObserverLock());
    Observer() = std::move(observer);
}

bool WriteAt(int fd, uint64_t offset, const uint8_t* data, size_t size, const std::string& path) {
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        const ssize_t put = ::pwrite(fd, data + done, size - done, off_t(offset + done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            ok = false;
            break;
        }
        done += size_t(put);
    }
    // Told once per request, however many pwrite calls it took.
    Tell(DurableCall::WRITE, path);
    return ok;
}

bool SyncData(int fd, const std::string& path) {
    const bool ok = ::fdatasync(fd) == 0;
    Tell(DurableCall::SYNC_DATA, path);
    return ok;
}

bool SyncFolderOf(const std::string& path) {
    const std::string folder = FolderOf(path);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool ok = dir >= 0;
    if (ok) {
        // A new or renamed entry is sure to outlive a power loss only once its folder is synced.
        ok = ::fsync(dir) == 0;
        ::close(dir);
    }
    Tell(DurableCall::SYNC_FOLDER, folder);
    return ok;
}

bool RenameFile(const std::string& from, const std::string& to) {
    const bool ok = std::rename(from.c_str(), to.c_str()) == 0;
    Tell(DurableCall::RENAME, to);
    return ok;
}

bool TruncateFile(int fd, uint64_t size, const std::string& path) {
    int result;
    do result = ::ftruncate(fd, off_t(size));
    while (result != 0 && errno == EINTR);
    Tell(DurableCall::TRUNCATE, path);
    return result == 0;
}

}  // namespace platform
