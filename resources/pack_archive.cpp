/*
 * Opens a pack, keeps its directory in memory and reads one entry at a time from the shared file.
 * A derived class parses the directory in ReadDirectory and searches it in Find; Lookup picks the
 * table and turns the index into a pointer into m_full. Select or OpenHandle sets that pointer,
 * and Seek and Read then work relative to it, so an entry has to be chosen first. Close drops the
 * pointer along with the tables it points into.
 */
#include "resources/pack_archive.h"

#include "resources/bounded_file_stream.h"
#include "resources/file_names.h"
#include "platform/files/ascii_case.h"
#include "platform/files/file.h"

#include <algorithm>
#include <cstring>

int ComparePackNames(std::string_view a, std::string_view b) { return platform::CompareAsciiNoCase(a, b); }

void SetPackEntryName(PackIndexEntry& entry, const uint8_t* stored) {
    std::memcpy(entry.name, stored, 12);
    entry.name[12] = 0;
}

void ClampPackEntry(PackIndexEntry& entry, uint64_t fileSize) {
    if (entry.offset > fileSize) {
        entry.size = 0;
        return;
    }
    // Offset 90 and size 20 in a 100-byte file leave a size of 10.
    entry.size = uint32_t(std::min<uint64_t>(entry.size, fileSize - entry.offset));
}

CPackArchive::CPackArchive() = default;
CPackArchive::~CPackArchive() = default;

bool CPackArchive::Open(const std::string& path, int access) {
    Close();
    m_pFile = platform::File::Open(path, access > 0);
    if (!m_pFile || !ReadDirectory(*m_pFile, m_full)) {
        Close();
        return false;
    }
    m_cut = m_full;
    for (auto& entry : m_cut) {
        if (char* dot = std::strchr(entry.name, '.')) *dot = 0;
    }
    m_path = path;
    m_nAccess = access;
    return true;
}

void CPackArchive::Close() {
    m_pCurrent = nullptr;
    m_full.clear();
    m_cut.clear();
    m_pFile.reset();
}

const PackIndexEntry* CPackArchive::Lookup(std::string_view name) const {
    // A name longer than a directory entry can hold never matches.
    if (name.empty() || name.size() > 12 || name.find('\0') != std::string_view::npos) return nullptr;
    // A name without an extension is matched against the cut names, so "A" can find a stored
    // "A.B".
    const bool cut = !HasExtension(name);
    const auto& table = cut ? m_cut : m_full;
    const int i = Find(table, name, cut);
    // Both tables hold the same entries in the same order; the current entry is the stored one.
    return i < 0 ? nullptr : &m_full[size_t(i)];
}

bool CPackArchive::Select(std::string_view name) {
    m_pCurrent = Lookup(name);
    m_nPos = 0;
    return m_pCurrent != nullptr;
}

std::unique_ptr<CFileStream> CPackArchive::OpenHandle(std::string_view name) {
    const PackIndexEntry* entry = Lookup(name);
    if (!entry) return nullptr;
    m_pCurrent = entry;
    m_nPos = 0;
    // The pack is opened a second time, so the stream's position is apart from the one Read moves.
    return MakeFileStream(platform::File::Open(m_path, m_nAccess > 0), entry->offset, entry->size);
}

void CPackArchive::Seek(uint32_t offset) {
    if (m_pCurrent) m_nPos = std::min(offset, m_pCurrent->size);
}

uint32_t CPackArchive::Read(void* out, uint32_t count) {
    if (!m_pCurrent || !m_pFile) return 0;
    // m_nPos stays within the size, since Seek clamps it and Read adds at most n, so the
    // subtraction cannot wrap.
    const uint32_t n = std::min(count, m_pCurrent->size - m_nPos);
    if (n == 0 || !m_pFile->Seek(uint64_t(m_pCurrent->offset) + m_nPos)) return 0;
    const auto got = uint32_t(m_pFile->Read(out, n));
    m_nPos += got;
    return got;
}

std::vector<std::string> CPackArchive::ListNames() const {
    std::vector<std::string> names;
    names.reserve(m_full.size());
    for (const auto& e : m_full) names.emplace_back(e.name);
    return names;
}
