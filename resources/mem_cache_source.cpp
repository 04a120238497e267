/*
 * Keeps whole files in memory in a list ordered by last use, the newest at the front. Select finds
 * an entry by its case-folded name and moves it to the front, and AddFrom copies one in from
 * another source and drops the last when the count exceeds the capacity. Seek and Read work on the
 * position stored in the current node.
 */
#include "resources/mem_cache_source.h"

#include "platform/files/ascii_case.h"

#include <algorithm>
#include <cstring>
#include <new>

bool CMemCacheSource::Open(const std::string&, int) {
    Close();
    return true;
}

void CMemCacheSource::Close() {
    m_pCurrent = nullptr;
    m_files.clear();
}

bool CMemCacheSource::Select(std::string_view name) {
    Deselect();
    const std::string key = platform::FoldAsciiCase(name);
    for (auto it = m_files.begin(); it != m_files.end(); ++it) {
        if (it->key == key) {
            // Splicing relinks the node without copying its data, so pointers to the bytes stay
            // valid.
            m_files.splice(m_files.begin(), m_files, it);
            m_pCurrent = &m_files.front();
            m_pCurrent->pos = 0;
            return true;
        }
    }
    return false;
}

uint32_t CMemCacheSource::GetSize() const { return m_pCurrent ? uint32_t(m_pCurrent->data.size()) : 0; }

void CMemCacheSource::Seek(uint32_t offset) {
    if (m_pCurrent) m_pCurrent->pos = std::min(offset, GetSize());
}

uint32_t CMemCacheSource::Read(void* out, uint32_t count) {
    if (!m_pCurrent) return 0;
    const uint32_t n = std::min(count, GetSize() - m_pCurrent->pos);
    if (n) std::memcpy(out, m_pCurrent->data.data() + m_pCurrent->pos, n);
    m_pCurrent->pos += n;
    return n;
}

void CMemCacheSource::SetCapacity(int count) { m_nCapacity = std::max(count, 0); }

// Does not look for an existing entry of that name, so the caller must have missed in Select
// first, as CFileSet does.
bool CMemCacheSource::AddFrom(std::string_view name, CFileSource& source) {
    if (m_nCapacity == 0) return false;
    const uint32_t size = source.GetSize();
    if (size > MAX_ENTRY_BYTES) return false;
    FileCacheNode node;
    node.key = platform::FoldAsciiCase(name);
    try {
        // Running out of memory only means the file is not cached; the caller can still read from
        // the source.
        node.data.assign(size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    source.Seek(0);
    // A short read (a truncated or failing file) is never cached.
    if (source.Read(node.data.data(), size) != size) return false;
    m_files.push_front(std::move(node));
    m_pCurrent = &m_files.front();
    // Capacity is at least 1 here, so the entry removed is never the one just added.
    if (int(m_files.size()) > m_nCapacity) m_files.pop_back();
    return true;
}

const uint8_t* CMemCacheSource::GetData() const { return m_pCurrent ? m_pCurrent->data.data() : nullptr; }
