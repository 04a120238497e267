#pragma once
// One part of a resource set: a folder, a pack file in either format, or the
// in-memory cache of whole files. A source has at most one current entry.
#include "resources/file_stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A hint for every handle a source opens: above 0 sequential, else random access.
enum { FILE_ACCESS_RANDOM = 0, FILE_ACCESS_SEQUENTIAL = 1 };

class CFileSource {
public:
    virtual ~CFileSource() = default;
    virtual bool Open(const std::string& path, int access) = 0;
    virtual void Close() = 0;
    virtual bool Select(std::string_view name) = 0;
    // A new stream positioned at the entry's start, bounded by the entry; null when not found.
    virtual std::unique_ptr<CFileStream> OpenHandle(std::string_view name) = 0;
    virtual void Deselect() = 0;
    virtual uint32_t GetSize() const = 0;
    // Absolute position inside the current entry, clamped to its size, for every kind.
    virtual void Seek(uint32_t offset) = 0;
    virtual uint32_t Read(void* out, uint32_t count) = 0;
    // The current entry's offset inside its pack (0 for folders and the cache).
    virtual uint32_t GetOffset() const { return 0; }
    virtual void SetCapacity(int /*count*/) {}
    virtual bool AddFrom(std::string_view /*name*/, CFileSource& /*source*/) { return false; }
    virtual const uint8_t* GetData() const { return nullptr; }
    // The names of the entries the part holds (the cache, a copy of other parts, lists none).
    virtual std::vector<std::string> ListNames() const { return {}; }
};
