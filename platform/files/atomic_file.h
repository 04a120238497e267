#pragma once
// Replacing a file so that a crash or a full disk leaves either the old or the
// new content, and an exclusive lock that keeps a second process out.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

// The steps of a commit, for tests that make one of them fail.
enum CommitStep { COMMIT_CREATE = 0, COMMIT_WRITE = 1, COMMIT_SYNC = 2, COMMIT_RENAME = 3, COMMIT_SYNC_FOLDER = 4 };

// Writes the bytes to a new file beside path, syncs it and renames it over path,
// then syncs the folder. fault, when given, is asked before each step (each
// 64 KiB write is one COMMIT_WRITE step) and true makes that step fail. False on
// any failure; path then keeps its old content.
bool ReplaceFileContent(const std::string& path, const uint8_t* data, size_t size,
                        const std::function<bool(int step)>& fault = {});

// An exclusive advisory lock on a side file (the locked file itself is replaced
// by renames, so the lock lives beside it). The side file goes with the lock.
class FileLock {
public:
    // Null when another process holds the lock or the lock file cannot be made.
    static std::unique_ptr<FileLock> Acquire(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    FileLock(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd;
    std::string m_path;
};

}  // namespace platform
