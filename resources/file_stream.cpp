#include "resources/file_stream.h"

#include "resources/bounded_file_stream.h"
#include "platform/files/file.h"

#include <algorithm>
#include <cstring>

namespace {

class CMemoryStream : public CFileStream {
public:
    CMemoryStream(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}
    uint32_t Size() const override { return m_size; }
    uint32_t Tell() const override { return m_pos; }
    void Seek(uint32_t offset) override { m_pos = std::min(offset, m_size); }
    uint32_t Read(void* out, uint32_t count) override {
        const uint32_t n = std::min(count, m_size - m_pos);
        if (n) std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return n;
    }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_pos = 0;
};

class CBoundedFileStream : public CFileStream {
public:
    CBoundedFileStream(std::unique_ptr<platform::File> file, uint64_t start, uint32_t size)
        : m_file(std::move(file)), m_start(start), m_size(size) {}
    uint32_t Size() const override { return m_size; }
    uint32_t Tell() const override { return m_pos; }
    void Seek(uint32_t offset) override { m_pos = std::min(offset, m_size); }
    uint32_t Read(void* out, uint32_t count) override {
        const uint32_t n = std::min(count, m_size - m_pos);
        if (n == 0 || !m_file->Seek(m_start + m_pos)) return 0;
        const auto got = uint32_t(m_file->Read(out, n));
        m_pos += got;
        return got;
    }

private:
    std::unique_ptr<platform::File> m_file;
    uint64_t m_start;
    uint32_t m_size;
    uint32_t m_pos = 0;
};

}  // namespace

std::unique_ptr<CFileStream> MakeMemoryStream(const uint8_t* data, uint32_t size) {
    return std::make_unique<CMemoryStream>(data, size);
}

std::unique_ptr<CFileStream> MakeFileStream(std::unique_ptr<platform::File> file, uint64_t start, uint32_t size) {
    if (!file) return nullptr;
    return std::make_unique<CBoundedFileStream>(std::move(file), start, size);
}
