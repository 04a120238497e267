/*
 * Holds at most one open file as the current entry and answers size, seek and read calls from it.
 */
#pragma once
// A part that is a folder of loose files.
#include "resources/file_source.h"

#include <memory>
#include <optional>
#include <string>

class CDirSource : public CFileSource {
public:
    bool Open(const std::string& path, int access) override;
    void Close() override { Deselect(); }
    bool Select(std::string_view name) override;
    std::unique_ptr<CFileStream> OpenHandle(std::string_view name) override;
    void Deselect() override;
    uint32_t GetSize() const override { return m_nSize; }
    void Seek(uint32_t offset) override;
    uint32_t Read(void* out, uint32_t count) override;
    std::vector<std::string> ListNames() const override;

private:
    std::optional<std::string> Find(std::string_view name) const;
    std::unique_ptr<CFileStream> OpenEntry(std::string_view name) const;

    std::string m_path;
    std::unique_ptr<CFileStream> m_pCurrent;
    // Set by Select and back to 0 in Deselect, so GetSize needs no check for a current entry.
    uint32_t m_nSize = 0;
    // Above 0 asks for sequential access at each file open.
    int m_nAccess = 0;
};
