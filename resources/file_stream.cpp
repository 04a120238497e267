/*
 * Implements the streams over one entry, either borrowed memory or a stretch of an open file.
 * CWindowStream keeps the position and clamps each request, then calls the private ReadAt of the
 * derived class for the bytes. ReadAt can therefore rely on a range that lies inside the window
 * and is not empty.
 */
#include "resources/file_stream.h"

#include "resources/bounded_file_stream.h"
#include "platform/files/file.h"

#include <algorithm>
#include <cstring>

namespace {

// A window of size bytes with its own position; the kinds differ only in how
// they fetch bytes at a position inside it.
class CWindowStream : public CFileStream {
public:
    explicit CWindowStream(uint32_t size) : m_size(size) {}
    uint32_t Size() const override { return m_size; }
    uint32_t Tell() const override { return m_pos; }
    void Seek(uint32_t offset) override { m_pos = std::min(offset, m_size); }
    uint32_t Read(void* out, uint32_t count) override {
        // Seek and Read keep m_pos at or below m_size, so the subtraction cannot wrap. With size
        // 100 and position 90, a request for 20 becomes 10.
        const uint32_t n = std::min(count, m_size - m_pos);
        const uint32_t got = n ? ReadAt(m_pos, out, n) : 0;
        // Moves by what arrived, so after a short read Tell matches the bytes delivered.
        m_pos += got;
        return got;
    }

private:
    virtual uint32_t ReadAt(uint32_t pos, void* out, uint32_t n) = 0;

    uint32_t m_size;
    uint32_t m_pos = 0;
};

class CMemoryStream : public CWindowStream {
public:
    CMemoryStream(const uint8_t* data, uint32_t size) : CWindowStream(size), m_data(data) {}

private:
    uint32_t ReadAt(uint32_t pos, void* out, uint32_t n) override {
        std::memcpy(out, m_data + pos, n);
        return n;
    }

    const uint8_t* m_data;
};

class CBoundedFileStream : public CWindowStream {
public:
    CBoundedFileStream(std::unique_ptr<platform::File> file, uint64_t start, uint32_t size)
        : CWindowStream(size), m_file(std::move(file)), m_start(start) {}

private:
    uint32_t ReadAt(uint32_t pos, void* out, uint32_t n) override {
        // Seeks before each read, as the window keeps its own position. The sum is 64-bit because
        // m_start is, so windows beyond 4 GiB work.
        if (!m_file->Seek(m_start + pos)) return 0;
        return uint32_t(m_file->Read(out, n));
    }

    std::unique_ptr<platform::File> m_file;
    uint64_t m_start;
};

}  // namespace

std::unique_ptr<CFileStream> MakeMemoryStream(const uint8_t* data, uint32_t size) {
    return std::make_unique<CMemoryStream>(data, size);
}

std::unique_ptr<CFileStream> MakeFileStream(std::unique_ptr<platform::File> file, uint64_t start, uint32_t size) {
    if (!file) return nullptr;
    return std::make_unique<CBoundedFileStream>(std::move(file), start, size);
}
