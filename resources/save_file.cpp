#include "resources/save_file.h"

#include "resources/byte_reader.h"
#include "resources/save_file_writer.h"
#include "platform/files/atomic_file.h"
#include "platform/files/journaled_file.h"
#include "platform/files/paths.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

CSaveFile theSaveFile;

namespace {

// A real save file is a few megabytes; anything far larger is not one.
constexpr uint64_t MAX_SAVE_FILE_BYTES = 256ull << 20;

// Offset 0 marks an absent section; Section() also returns this one for a number out of range.
constexpr SaveSection NO_SECTION{0, 0, 0};

constexpr size_t CHUNK = platform::JOURNAL_CHUNK_BYTES;

// Damaged starts each keep their own copy: "path.bad", then "path.bad.2" and
// on; past the last name the last copy is replaced. Empty when no copy could
// be written: the damaged file must then stay as it is.
constexpr int MAX_KEPT_COPIES = 99;

std::optional<std::string> KeepDamagedCopy(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string name = path + ".bad";
    for (int n = 2; n <= MAX_KEPT_COPIES && platform::IsPresent(name); ++n) name = path + ".bad." + std::to_string(n);
    if (!platform::ReplaceFileContent(name, bytes.data(), bytes.size())) return std::nullopt;
    return name;
}

// Every file this game writes starts with these two fields; anything else was never a save.
bool IsSaveFile(const std::vector<uint8_t>& bytes) {
    // The size test comes first because it keeps these reads, and later Open's reading of the
    // directory, inside the bytes: 3344 + 64 * 64 = 7440.
    return bytes.size() >= SAVE_DATA_START && ReadLe32(&bytes[0]) == SAVE_DATA_START &&
           ReadLe32(&bytes[4]) == SAVE_SECTION_COUNT;
}

}  // namespace

uint32_t GetSaveDataOffset(bool dataStart) { return dataStart ? SAVE_DATA_START : 4; }

// Header() gives the default settings even before a file is open.
CSaveFile::CSaveFile() : m_header(DefaultSaveFileHeader()) {
    std::fill(std::begin(m_sections), std::end(m_sections), NO_SECTION);
    std::fill(std::begin(m_extent), std::end(m_extent), 0u);
}

CSaveFile::~CSaveFile() { Close(); }

// The image starts as zeros; the header and directory get into it with the Commit that Open makes
// next.
void CSaveFile::CreateFresh() {
    m_header = DefaultSaveFileHeader();
    std::fill(std::begin(m_sections), std::end(m_sections), NO_SECTION);
    std::fill(std::begin(m_extent), std::end(m_extent), 0u);
    m_image.assign(SAVE_DATA_START, 0);
    m_changed.clear();
}

bool CSaveFile::Open(const std::string& path) {
    Close();
    m_path = path;
    m_damage.clear();
    m_pLock = platform::FileLock::Acquire(path + ".lock");
    if (!m_pLock) return false;

    // A folder, a device or a file we may not write is never replaced.
    std::vector<uint8_t> bytes;
    auto file = platform::JournaledFile::Open(path, MAX_SAVE_FILE_BYTES, bytes);
    if (!file) {
        m_pLock.reset();
        return false;
    }
    m_pWriter = std::make_unique<CSaveFileWriter>(std::move(file));
    m_bOpen = true;
    if (!IsSaveFile(bytes)) {
        if (!bytes.empty()) {
            const auto kept = KeepDamagedCopy(path, bytes);
            if (!kept) {
                Abandon();
                return false;
            }
            m_damage = "セーブファイルが壊れていたため、" + *kept + " として残し、新しいセーブファイルを作りました。";
        }
        CreateFresh();
        if (!Commit()) {
            Close();
            return false;
        }
        // The reserved bytes reach the disk as 0xFF with the next directory write.
        std::memset(m_header.reserved, 0xFF, sizeof m_header.reserved);
    } else {
        m_image = std::move(bytes);
        m_header = ParseSaveFileHeader(m_image.data());
        for (int n = 0; n < SAVE_SECTION_COUNT; ++n) {
            const uint8_t* e = &m_image[SAVE_HEADER_SIZE + SAVE_SECTION_ENTRY_SIZE * size_t(n)];
            m_sections[n] = SaveSection{ReadLe32(e), ReadLe32(e + 4), ReadLe32(e + 8)};
        }
        if (!CheckSections()) {
            Abandon();
            return false;
        }
    }
    m_pWriter->SetBackground(m_bBackground);
    return true;
}

bool CSaveFile::CheckSections() {
    const uint64_t fileSize = m_image.size();
    std::vector<int> order;
    std::vector<int> dropped;
    auto drop = [&](int n) {
        m_sections[n] = NO_SECTION;
        m_extent[n] = 0;
        dropped.push_back(n);
    };
    for (int n = 0; n < SAVE_SECTION_COUNT; ++n) {
        m_extent[n] = 0;
        if (m_sections[n].offset == 0) continue;
        // Data inside the header or past the end would let a write damage the
        // directory or read nothing real.
        if (m_sections[n].offset < SAVE_DATA_START || m_sections[n].offset > fileSize) {
            drop(n);
            continue;
        }
        order.push_back(n);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return m_sections[a].offset < m_sections[b].offset; });
    // Two sections cannot own the same bytes: of the entries at one offset the
    // first whose size fits the file stays (the first of all when none fits),
    // the others go. Entries that own nothing stay.
    const auto owns = [&](int n) { return m_sections[n].size > 0 && m_sections[n].offset < fileSize; };
    const auto fits = [&](int n) { return uint64_t(m_sections[n].offset) + m_sections[n].size <= fileSize; };
    for (size_t i = 0, j = 0; i < order.size(); i = j) {
        const uint32_t at = m_sections[order[i]].offset;
        int keep = -1;
        for (j = i; j < order.size() && m_sections[order[j]].offset == at; ++j)
            if (owns(order[j]) && (keep < 0 || (!fits(keep) && fits(order[j])))) keep = order[j];
        for (size_t k = i; k < j; ++k)
            if (order[k] != keep && owns(order[k])) drop(order[k]);
    }
    std::erase_if(order, [&](int n) { return m_sections[n].offset == 0; });
    for (size_t i = 0; i < order.size(); ++i) {
        const int n = order[i];
        const SaveSection& s = m_sections[n];
        uint64_t end = std::min<uint64_t>(uint64_t(s.offset) + s.size, fileSize);
        for (size_t j = i + 1; j < order.size(); ++j) {
            if (m_sections[order[j]].offset > s.offset) {
                end = std::min<uint64_t>(end, m_sections[order[j]].offset);
                break;
            }
        }
        m_extent[n] = uint32_t(end - s.offset);
    }
    if (!dropped.empty()) {
        std::sort(dropped.begin(), dropped.end());
        std::string list;
        for (int n : dropped) list += (list.empty() ? "" : ", ") + std::to_string(n);
        const auto kept = KeepDamagedCopy(m_path, m_image);
        if (!kept) return false;
        m_damage = "セーブファイルの一部（セクション " + list + "）が壊れていたため読み込みませんでした。元のファイルは " +
                   *kept + " として残しました。";
    }
    return true;
}

void CSaveFile::Abandon() {
    m_bOpen = false;
    Close();
}

// A second call writes nothing, as m_bOpen is already false. The path, the damage report and the
// choice of background writes outlive the call.
void CSaveFile::Close() {
    if (m_bOpen) WriteDirectory();
    // The writer lands everything before the lock goes.
    m_pWriter.reset();
    m_bOpen = false;
    m_pLock.reset();
    m_image.clear();
    m_changed.clear();
    std::fill(std::begin(m_sections), std::end(m_sections), NO_SECTION);
    std::fill(std::begin(m_extent), std::end(m_extent), 0u);
}

void CSaveFile::SetBackgroundWrites(bool on) {
    m_bBackground = on;
    if (m_pWriter) m_pWriter->SetBackground(on);
}

bool CSaveFile::Flush() { return m_pWriter && m_pWriter->Flush(); }

bool CSaveFile::TakeWriteFailure() { return m_pWriter && m_pWriter->TakeFailure(); }

// The fault goes to the present writer only, so it has to be set after Open and again after each
// reopening.
void CSaveFile::SetCommitFault(std::function<bool(int step)> fault) {
    if (m_pWriter) m_pWriter->SetFault(std::move(fault));
}

void CSaveFile::StoreDirectory() {
    StoreSaveFileHeader(m_header, m_image.data());
    for (int n = 0; n < SAVE_SECTION_COUNT; ++n) {
        uint8_t* e = &m_image[SAVE_HEADER_SIZE + SAVE_SECTION_ENTRY_SIZE * size_t(n)];
        // Only 12 of an entry's 64 bytes are used; the rest are stored as zeros. Section 60 has
        // its entry at 3344 + 60 * 64 = 7184.
        std::memset(e, 0, SAVE_SECTION_ENTRY_SIZE);
        WriteLe32(e, m_sections[n].offset);
        WriteLe32(e + 4, m_sections[n].size);
        WriteLe32(e + 8, m_sections[n].kind);
    }
    MarkChanged(0, SAVE_DATA_START);
}

// Marks up to the chunk of the last byte: 2 bytes at offset 65535 mark chunks 0 and 1. A count of
// 0 has no last byte and must return first. The range has to lie inside the image, or Commit would
// copy from beyond its end.
void CSaveFile::MarkChanged(uint64_t offset, uint64_t count) {
    if (count == 0) return;
    for (uint64_t c = offset / CHUNK; c <= (offset + count - 1) / CHUNK; ++c) m_changed.insert(uint32_t(c));
}

bool CSaveFile::Commit() {
    StoreDirectory();
    std::vector<platform::FileChunk> chunks;
    chunks.reserve(m_changed.size());
    for (uint32_t index : m_changed) {
        const auto from = m_image.begin() + std::ptrdiff_t(size_t(index) * CHUNK);
        // The last chunk is usually short: an image of 70000 bytes gives chunk 1 a length of 4464.
        const size_t length = std::min(CHUNK, m_image.size() - size_t(index) * CHUNK);
        chunks.push_back({index, std::vector<uint8_t>(from, from + std::ptrdiff_t(length))});
    }
    // The list is emptied whether or not Submit succeeds, which is why ReplaceSection marks its
    // range again before it commits the old bytes.
    m_changed.clear();
    return m_pWriter->Submit(m_image.size(), std::move(chunks));
}

bool CSaveFile::WriteDirectory() { return m_bOpen && Commit(); }

const SaveSection& CSaveFile::Section(int n) const { return ValidSection(n) ? m_sections[n] : NO_SECTION; }

bool CSaveFile::SectionExists(int n) const { return m_bOpen && ValidSection(n) && m_sections[n].offset != 0; }

// The span covers the extent, which can be shorter than the recorded size. Appending or growing
// any section may move the image and leave the span dangling.
std::span<const uint8_t> CSaveFile::SectionData(int n) const {
    if (!SectionExists(n)) return {};
    return {m_image.data() + m_sections[n].offset, m_extent[n]};
}

// The chunks are marked when the span is handed out, not when it is written to, so get a new span
// for changes made after a commit.
std::span<uint8_t> CSaveFile::MutableSectionData(int n) {
    if (!SectionExists(n)) return {};
    MarkChanged(m_sections[n].offset, m_extent[n]);
    return {m_image.data() + m_sections[n].offset, m_extent[n]};
}

bool CSaveFile::AppendSection(int n, uint32_t kind, uint32_t size) {
    if (!m_bOpen || !ValidSection(n) || m_sections[n].offset != 0) return false;
    if (m_image.size() + size > MAX_SAVE_FILE_BYTES) return false;
    try {
        m_image.resize(m_image.size() + size, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The limit on the file's size also keeps this offset within 32 bits.
    m_sections[n] = SaveSection{uint32_t(m_image.size() - size), size, kind};
    m_extent[n] = size;
    MarkChanged(m_sections[n].offset, size);
    return true;
}

uint64_t CSaveFile::RoomEnd(int n) const {
    uint64_t end = m_image.size();
    for (int k = 0; k < SAVE_SECTION_COUNT; ++k)
        if (m_sections[k].offset > m_sections[n].offset) end = std::min<uint64_t>(end, m_sections[k].offset);
    return end;
}

bool CSaveFile::GrowSection(int n, uint32_t newSize) {
    if (!SectionExists(n)) return false;
    SaveSection& s = m_sections[n];
    if (m_extent[n] >= newSize) {
        s.size = std::max(s.size, newSize);
        return true;
    }
    // Bytes up to the next section that nobody owns (a smaller save of an
    // older version left them) are used before anything moves.
    const uint64_t room = RoomEnd(n) - s.offset;
    const uint32_t delta = newSize > room ? uint32_t(newSize - room) : 0;
    const uint64_t end = s.offset + room;
    // Never past what Open reads back.
    if (m_image.size() + delta > MAX_SAVE_FILE_BYTES) return false;
    if (delta > 0) {
        try {
            m_image.insert(m_image.begin() + std::ptrdiff_t(end), delta, 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int k = 0; k < SAVE_SECTION_COUNT; ++k)
            if (k != n && m_sections[k].offset != 0 && m_sections[k].offset >= end) m_sections[k].offset += delta;
        // Everything from the old end on has moved.
        MarkChanged(end, m_image.size() - end);
    }
    s.size = std::max(s.size, newSize);
    m_extent[n] = newSize;
    return true;
}

// The offset counts from the start of the file. Zeros put below 7440 do not last, since the next
// commit stores the header and directory there.
bool CSaveFile::WriteZeros(uint64_t offset, uint64_t count) {
    if (!m_bOpen || offset > m_image.size() || count > m_image.size() - offset) return false;
    std::fill_n(m_image.begin() + std::ptrdiff_t(offset), size_t(count), uint8_t(0));
    MarkChanged(offset, count);
    return true;
}

void CSaveFile::PutSectionBytes(int n, std::span<const uint8_t> bytes) {
    const auto data = MutableSectionData(n);
    std::copy(bytes.begin(), bytes.end(), data.begin());
    // What a larger save left behind goes, so the bytes end where they are read to end.
    std::fill(data.begin() + std::ptrdiff_t(bytes.size()), data.end(), uint8_t(0));
}

bool CSaveFile::StoreSection(int n, uint32_t kind, std::span<const uint8_t> bytes) {
    if (!m_bOpen || !ValidSection(n) || bytes.size() > UINT32_MAX) return false;
    const auto size = uint32_t(bytes.size());
    const bool placed = SectionExists(n) ? GrowSection(n, size) : AppendSection(n, kind, size);
    if (!placed) return false;
    PutSectionBytes(n, bytes);
    return Commit();
}

bool CSaveFile::ReplaceSection(int n, uint32_t kind, std::span<const uint8_t> bytes) {
    if (!m_bOpen || !ValidSection(n) || bytes.size() > UINT32_MAX) return false;
    const auto size = uint32_t(bytes.size());
    const bool exists = SectionExists(n);
    // What a failure puts back: the directory, and every byte the change can reach.
    const uint64_t oldSize = m_image.size();
    const uint64_t from = exists ? m_sections[n].offset : oldSize;
    const uint64_t to = exists && m_extent[n] >= size ? from + m_extent[n] : oldSize;
    std::vector<uint8_t> oldBytes;
    try {
        oldBytes.assign(m_image.begin() + std::ptrdiff_t(from), m_image.begin() + std::ptrdiff_t(to));
    } catch (const std::bad_alloc&) {
        return false;
    }
    SaveSection oldSections[SAVE_SECTION_COUNT];
    uint32_t oldExtent[SAVE_SECTION_COUNT];
    std::copy(std::begin(m_sections), std::end(m_sections), oldSections);
    std::copy(std::begin(m_extent), std::end(m_extent), oldExtent);

    // A smaller save keeps the recorded size: the slot's room stays its own for the next save.
    if (!(exists ? GrowSection(n, size) : AppendSection(n, kind, size))) return false;
    PutSectionBytes(n, bytes);
    if (Commit() && (!m_bBackground || Flush())) return true;

    m_image.resize(size_t(oldSize));
    std::copy(oldBytes.begin(), oldBytes.end(), m_image.begin() + std::ptrdiff_t(from));
    std::copy(std::begin(oldSections), std::end(oldSections), m_sections);
    std::copy(std::begin(oldExtent), std::end(oldExtent), m_extent);
    // The old last chunk goes again too: the failed commit sent it at another length.
    MarkChanged(from, oldSize - from);
    MarkChanged(oldSize - 1, 1);
    if (Commit() && m_bBackground) Flush();
    return false;
}

// A count of 65537 reads as 1; a missing section or one under 4 bytes gives 0.
uint16_t CSaveFile::GetGlobalFlagCount() const {
    auto data = SectionData(SECTION_GLOBAL_FLAGS);
    return data.size() >= 4 ? uint16_t(ReadLe32(data.data())) : 0;
}

uint16_t CSaveFile::GetGlobalVarCount() const {
    auto data = SectionData(SECTION_GLOBAL_VARS);
    return data.size() >= 4 ? uint16_t(ReadLe32(data.data())) : 0;
}

// On Failed, flags and vars are left untouched.
CSaveFile::GlobalAreaResult CSaveFile::OpenGlobalArea(uint32_t flagCount, uint32_t varCount, uint16_t& flags,
                                                      uint16_t& vars) {
    if (!m_bOpen) return GlobalAreaResult::Failed;
    const bool haveFlags = SectionExists(SECTION_GLOBAL_FLAGS);
    const bool haveVars = SectionExists(SECTION_GLOBAL_VARS);
    if (haveFlags && haveVars) {
        if (SectionData(SECTION_GLOBAL_FLAGS).size() < 4 || SectionData(SECTION_GLOBAL_VARS).size() < 4)
            return GlobalAreaResult::Failed;
        flags = GetGlobalFlagCount();
        vars = GetGlobalVarCount();
        return GlobalAreaResult::Read;
    }
    // An existing section keeps what an earlier command stored in it; only the missing one is made.
    bool ok = true;
    if (!haveFlags) {
        // Room for one bit per flag, rounded up past the next 4-byte boundary, plus 4 bytes: 100
        // flags need 13 bytes, b is 20 and the section with its leading count takes 24.
        const uint32_t b = 4 * (((flagCount + 7) / 8 + 4) / 4) + 4;
        ok = AppendSection(SECTION_GLOBAL_FLAGS, 0, b + 4);
        if (ok) WriteLe32(MutableSectionData(SECTION_GLOBAL_FLAGS).data(), flagCount);
    }
    if (ok && !haveVars) {
        // The size is checked in 64 bits first, because 1073741824 variables would wrap to a
        // section of 4 bytes.
        ok = uint64_t(varCount) * 4 + 4 <= UINT32_MAX && AppendSection(SECTION_GLOBAL_VARS, 1, varCount * 4 + 4);
        if (ok) WriteLe32(MutableSectionData(SECTION_GLOBAL_VARS).data(), varCount);
    }
    // A failed commit keeps the sections in memory; the next commit tries them again.
    if (!ok || !Commit()) return GlobalAreaResult::Failed;
    flags = GetGlobalFlagCount();
    vars = GetGlobalVarCount();
    return GlobalAreaResult::Created;
}

bool CSaveFile::PrepareGlobalFlags(uint32_t minSize) {
    if (!m_bOpen) return false;
    // The extent is compared and not the recorded size, which may promise bytes that the file does
    // not have. If the room is there, nothing is committed.
    if (SectionExists(SECTION_GLOBAL_FLAGS) && m_extent[SECTION_GLOBAL_FLAGS] >= minSize) return true;
    const bool placed = SectionExists(SECTION_GLOBAL_FLAGS) ? GrowSection(SECTION_GLOBAL_FLAGS, minSize)
                                                            : AppendSection(SECTION_GLOBAL_FLAGS, 0, minSize);
    return placed && Commit();
}
