/*
 * Finds game data by name across a base and its numbered parts, the highest number first, with an
 * optional cache of whole files as the last element of m_parts. Open counts the parts, probes the
 * kind of each and creates the matching source. Select then makes an entry current for GetSize,
 * Seek and Read, copying it into the cache when there is one, while OpenHandle and OpenFile give
 * out streams. Since m_pCurrent points into m_parts, Close runs Release before it destroys the
 * parts.
 */
#include "resources/file_set.h"

#include "resources/dir_source.h"
#include "resources/mem_cache_source.h"
#include "resources/mpx_source.h"
#include "resources/pack_source.h"
#include "platform/files/file.h"
#include "platform/files/ascii_case.h"
#include "platform/files/paths.h"

#include <algorithm>
#include <cstring>

namespace {

// Bounds the search in CountParts, the base included.
constexpr int MAX_PARTS = 10000;

// The existing path of a part, its name matched without regard to case.
std::optional<std::string> ResolvePart(const std::string& basePath, int index) {
    const std::string path = PartPath(basePath, index);
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!platform::IsPlainFileName(name)) return std::nullopt;
    auto found = platform::ResolvePath(folder, name);
    // A base without a folder is searched in ".", so "KKD" may be found as "./KKD"; the prefix is
    // cut off again to keep the path in the form the caller used.
    if (found && slash == std::string::npos && found->rfind("./", 0) == 0) return found->substr(2);
    return found;
}

std::unique_ptr<CFileSource> MakeSource(int kind) {
    switch (kind) {
    case PART_FOLDER: return std::make_unique<CDirSource>();
    case PART_PACK: return std::make_unique<CPackSource>();
    case PART_MPX: return std::make_unique<CMpxSource>();
    case PART_CACHE: return std::make_unique<CMemCacheSource>();
    default: return nullptr;
    }
}

}  // namespace

std::string PartPath(const std::string& basePath, int index) {
    return index == 0 ? basePath : basePath + std::to_string(index);
}

CFileSet::CFileSet() = default;
CFileSet::~CFileSet() { Close(); }

// Stops at the first gap: with KKD, KKD1 and KKD3 present the count is 2, and KKD3 is not opened.
int CFileSet::CountParts(const std::string& basePath) {
    int count = 0;
    while (count < MAX_PARTS && ResolvePart(basePath, count)) ++count;
    return count;
}

int CFileSet::ProbeType(const std::string& basePath, int index) const {
    // The cache has no file to probe and is known only by its place at the end of m_parts.
    if (m_bHasCache && index == int(m_parts.size()) - 1) return PART_CACHE;
    auto path = ResolvePart(basePath, index);
    if (!path) return PART_NONE;
    if (platform::IsFolder(*path)) return PART_FOLDER;
    auto file = platform::File::Open(*path);
    uint8_t magic[8];
    // A file that cannot be opened or is shorter than 8 bytes also counts as a pack here; whether
    // it is usable is left to the source's own Open.
    if (file && file->ReadAt(0, magic, 8) && std::memcmp(magic, "SM2MPX10", 8) == 0) return PART_MPX;
    return PART_PACK;
}

bool CFileSet::Open(const std::string& basePath, int cacheCount, int access) {
    Close();
    const int count = CountParts(basePath);
    if (count == 0) return false;
    m_bHasCache = cacheCount > 0;
    const int total = count + (m_bHasCache ? 1 : 0);
    // Sized before the loop because ProbeType recognises the cache by comparing the index with the
    // size of m_parts.
    m_parts.resize(size_t(total));
    for (int i = 0; i < total; ++i) {
        const int kind = ProbeType(basePath, i);
        auto source = MakeSource(kind);
        const std::string path = kind == PART_CACHE ? std::string() : ResolvePart(basePath, i).value_or("");
        // The set opens whole or not at all. Close copes with the slots still null at this point.
        if (!source || !source->Open(path, access)) {
            Close();
            return false;
        }
        source->SetCapacity(cacheCount);
        m_parts[size_t(i)] = std::move(source);
    }
    return true;
}

bool CFileSet::Open(const std::string& folder, std::string_view baseName, int cacheCount, int access) {
    if (!platform::IsPlainFileName(baseName)) {
        // A refused name also closes the set that was open, just as the other Open does before it
        // looks for parts.
        Close();
        return false;
    }
    return Open(platform::JoinPath(folder, std::string(baseName)), cacheCount, access);
}

void CFileSet::Close() {
    // Must come first: the stream in m_pFile may view bytes owned by the cache, and m_pCurrent is
    // about to dangle.
    Release();
    for (auto& part : m_parts)
        if (part) part->Close();
    m_parts.clear();
    m_pCurrent = nullptr;
    m_bHasCache = false;
}

bool CFileSet::Select(std::string_view name) {
    if (m_parts.empty()) return false;
    Release();
    if (!platform::IsPlainFileName(name)) return false;
    // Backwards puts the cache first, then the parts from the highest number down to the base,
    // which is how a later part overrides an earlier one.
    for (int i = int(m_parts.size()) - 1; i >= 0; --i) {
        CFileSource* part = m_parts[size_t(i)].get();
        if (!part->Select(name)) continue;
        m_pCurrent = part;
        // The cache missed and a part on disk answered, so the entry is copied in and later reads
        // come from memory.
        if (m_bHasCache && part != m_parts.back().get()) {
            CFileSource* cache = m_parts.back().get();
            if (cache->AddFrom(name, *part)) {
                // The part's handle is not needed once the cache holds the bytes.
                part->Deselect();
                m_pCurrent = cache;
            } else {
                // AddFrom may have read part of the entry before giving up, so the position goes
                // back to the start.
                part->Seek(0);
            }
        }
        return true;
    }
    return false;
}

std::unique_ptr<CFileStream> CFileSet::OpenHandle(std::string_view name) {
    if (m_parts.empty() || !platform::IsPlainFileName(name)) return nullptr;
    for (int i = int(m_parts.size()) - 1; i >= 0; --i) {
        if (auto stream = m_parts[size_t(i)]->OpenHandle(name)) {
            m_pCurrent = m_parts[size_t(i)].get();
            // The part has opened a stream but not selected the entry, so its own GetSize would
            // not tell this size.
            m_nHandleSize = stream->Size();
            m_bHandleSizeValid = true;
            return stream;
        }
    }
    return nullptr;
}

CFileStream* CFileSet::OpenFile(std::string_view name) {
    if (m_parts.empty() || !platform::IsPlainFileName(name)) return nullptr;
    for (int i = int(m_parts.size()) - 1; i >= 0; --i) {
        CFileSource* part = m_parts[size_t(i)].get();
        const bool isCache = m_bHasCache && i == int(m_parts.size()) - 1;
        if (isCache) {
            if (!part->Select(name)) continue;
            // The stream borrows the cached bytes. Entries are evicted only when Select adds one,
            // and Select drops this stream through Release beforehand.
            m_pFile = MakeMemoryStream(part->GetData(), part->GetSize());
            m_pCurrent = part;
            m_bHandleSizeValid = false;
            return m_pFile.get();
        }
        if (auto stream = part->OpenHandle(name)) {
            m_pFile = std::move(stream);
            m_pCurrent = part;
            m_nHandleSize = m_pFile->Size();
            m_bHandleSizeValid = true;
            return m_pFile.get();
        }
    }
    return nullptr;
}

void CFileSet::Release() {
    m_pFile.reset();
    if (m_pCurrent) m_pCurrent->Deselect();
    m_pCurrent = nullptr;
    m_bHandleSizeValid = false;
}

uint32_t CFileSet::GetSize() const {
    // While valid, the size of the last opened stream wins over the current part's own size.
    if (m_bHandleSizeValid) return m_nHandleSize;
    return m_pCurrent ? m_pCurrent->GetSize() : 0;
}

void CFileSet::Seek(uint32_t offset) {
    if (m_pCurrent) m_pCurrent->Seek(offset);
}

uint32_t CFileSet::Read(void* out, uint32_t count) { return m_pCurrent ? m_pCurrent->Read(out, count) : 0; }

bool CFileSet::ReadWholeEntry(std::string_view name, std::vector<uint8_t>& out) {
    if (!Select(name)) return false;
    out.assign(GetSize(), 0);
    // An entry of 0 bytes succeeds with out empty, so callers must go by the result and not by
    // whether out holds anything.
    const bool ok = Read(out.data(), uint32_t(out.size())) == out.size();
    Release();
    if (!ok) out.clear();
    return ok;
}

std::vector<std::string> CFileSet::ListNames() const {
    std::vector<std::string> names;
    for (const auto& part : m_parts)
        for (auto& name : part->ListNames()) names.push_back(std::move(name));
    const auto less = [](const std::string& a, const std::string& b) { return platform::CompareAsciiNoCase(a, b) < 0; };
    const auto same = [](const std::string& a, const std::string& b) { return platform::CompareAsciiNoCase(a, b) == 0; };
    // Stable, so equal names stay in part order and unique keeps the first: for "bg01.kkp" in the
    // base and "BG01.KKP" in part 1, the base's spelling is listed.
    std::stable_sort(names.begin(), names.end(), less);
    names.erase(std::unique(names.begin(), names.end(), same), names.end());
    return names;
}

PrefixMatch FindNameByPrefix(const CFileSet& set, std::string_view prefix, std::string& found) {
    PrefixMatch match = PrefixMatch::None;
    for (const auto& name : set.ListNames()) {
        // The length test keeps a name shorter than the prefix from being compared. An empty
        // prefix matches every name.
        if (name.size() < prefix.size() || platform::CompareAsciiNoCase(std::string_view(name).substr(0, prefix.size()), prefix) != 0)
            continue;
        // The second match settles it; found still holds the first one, so it is meaningful only
        // with One.
        if (match == PrefixMatch::One) return PrefixMatch::Several;
        match = PrefixMatch::One;
        found = name;
    }
    return match;
}
