#pragma once
// A readable stream over one entry of a resource set: its own size, a position
// relative to the entry's start, and reads that never run past the entry's end
// (a truncated image never reads its neighbour's bytes).
#include <cstdint>
#include <memory>

class CFileStream {
public:
    virtual ~CFileStream() = default;
    virtual uint32_t Size() const = 0;
    virtual uint32_t Tell() const = 0;
    // Absolute position inside the entry, clamped to Size().
    virtual void Seek(uint32_t offset) = 0;
    // Reads up to count bytes; returns the count read (short at the entry's end or on an error).
    virtual uint32_t Read(void* out, uint32_t count) = 0;
};

// A stream over borrowed bytes; the bytes must outlive it.
std::unique_ptr<CFileStream> MakeMemoryStream(const uint8_t* data, uint32_t size);
