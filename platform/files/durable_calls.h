#pragma once
// The calls that make a commit durable, made through one place so that tests
// can see their order: a sync left out or moved shows nowhere else.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class DurableCall { WRITE, SYNC_DATA, SYNC_FOLDER, RENAME, TRUNCATE };

// Told of each call after it was made (whatever its result). Tests only.
using DurableCallObserver = std::function<void(DurableCall call, const std::string& path)>;
void SetDurableCallObserver(DurableCallObserver observer);

// pwrite of all the bytes, fdatasync, fsync of a folder, rename and ftruncate,
// each told to the observer.
bool WriteAt(int fd, uint64_t offset, const uint8_t* data, size_t size, const std::string& path);
bool SyncData(int fd, const std::string& path);
bool SyncFolderOf(const std::string& path);
bool RenameFile(const std::string& from, const std::string& to);
bool TruncateFile(int fd, uint64_t size, const std::string& path);

}  // namespace platform
