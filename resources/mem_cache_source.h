#pragma once
// The cache of whole files, most recently used first. It answers before the
// file parts and is filled from them.
#include "resources/file_source.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class CMemCacheSource : public CFileSource {
public:
    bool Open(const std::string& path, int access) override;
    void Close() override;
    bool Select(std::string_view name) override;
    std::unique_ptr<CFileStream> OpenHandle(std::string_view) override { return nullptr; }
    void Deselect() override { m_pCurrent = nullptr; }
    uint32_t GetSize() const override;
    void Seek(uint32_t offset) override;
    uint32_t Read(void* out, uint32_t count) override;
    void SetCapacity(int count) override;
    // Copies the other source's current entry in, whole; false leaves the cache as it was.
    bool AddFrom(std::string_view name, CFileSource& source) override;
    const uint8_t* GetData() const override;

    int Count() const { return int(m_files.size()); }
    // Entries larger than this are read from their part each time.
    static constexpr uint32_t MAX_ENTRY_BYTES = 64u << 20;

private:
    struct FileCacheNode {
        std::string key;  // the whole name, folded once
        std::vector<uint8_t> data;
        uint32_t pos = 0;
    };
    std::list<FileCacheNode> m_files;  // newest first
    FileCacheNode* m_pCurrent = nullptr;
    int m_nCapacity = 0;
};
