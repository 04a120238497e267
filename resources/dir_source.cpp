/*
 * Serves the loose files of one folder as entries of a resource set. Select and OpenHandle both go
 * through OpenEntry, which gets a path from Find and wraps the opened file in a stream over its
 * whole length. Select keeps that stream for Seek and Read, while OpenHandle gives it away and
 * leaves the current entry alone.
 */
#include "resources/dir_source.h"

#include "resources/bounded_file_stream.h"
#include "resources/file_names.h"
#include "platform/files/file.h"
#include "platform/files/paths.h"

// Only stores its arguments, so success does not show that the folder exists.
bool CDirSource::Open(const std::string& path, int access) {
    m_path = path;
    m_nAccess = access;
    return true;
}

std::optional<std::string> CDirSource::Find(std::string_view name) const {
    if (!platform::IsPlainFileName(name)) return std::nullopt;
    if (HasExtension(name)) return platform::ResolvePath(m_path, name);
    // "BG01" has no dot and is looked up by stem; a folder found that way is no entry.
    auto found = platform::FindByStem(m_path, name);
    if (!found || platform::IsFolder(*found)) return std::nullopt;
    return found;
}

std::unique_ptr<CFileStream> CDirSource::OpenEntry(std::string_view name) const {
    auto path = Find(name);
    if (!path) return nullptr;
    auto file = platform::File::Open(*path, m_nAccess > 0);
    // GetSize is 32 bits: a file of 4 GiB or more is no game file.
    if (!file || file->Size() > UINT32_MAX) return nullptr;
    const auto size = uint32_t(file->Size());
    return MakeFileStream(std::move(file), 0, size);
}

bool CDirSource::Select(std::string_view name) {
    // The old entry goes first, so a failed Select leaves nothing current and a size of 0.
    Deselect();
    m_pCurrent = OpenEntry(name);
    if (!m_pCurrent) return false;
    m_nSize = m_pCurrent->Size();
    return true;
}

std::unique_ptr<CFileStream> CDirSource::OpenHandle(std::string_view name) { return OpenEntry(name); }

void CDirSource::Deselect() {
    m_pCurrent.reset();
    m_nSize = 0;
}

void CDirSource::Seek(uint32_t offset) {
    if (m_pCurrent) m_pCurrent->Seek(offset);
}

uint32_t CDirSource::Read(void* out, uint32_t count) { return m_pCurrent ? m_pCurrent->Read(out, count) : 0; }

std::vector<std::string> CDirSource::ListNames() const {
    std::vector<std::string> names;
    for (auto& name : platform::ListFolder(m_path))
        if (!platform::IsFolder(platform::JoinPath(m_path, name))) names.push_back(std::move(name));
    return names;
}
