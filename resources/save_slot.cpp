#include "resources/save_slot.h"

#include "resources/byte_reader.h"
#include "resources/save_file.h"

#include <algorithm>
#include <cstring>

namespace {

// The drawing log's fields as the stage writes them: a 16-byte header whose
// third word counts the 68-byte records that follow.
constexpr size_t LOG_HEADER = 16;
constexpr size_t LOG_RECORD = 68;

// Where the drawing log's size lies for flag and variable bytes of x in all.
constexpr size_t LogSizeAt(size_t x) { return SLOT_FLAGS_OFFSET + x + SLOT_SOUND_BYTES + SLOT_THUMB_NAME_BYTES; }

// The thumbnail's bitmap header has two resolution fields that nothing reads:
// they keep the flag byte and variable counts of the save, since flags and
// variables resized by the same number of bytes cannot be told apart otherwise.
constexpr size_t SAVED_FLAG_BYTES_AT = SLOT_THUMB_HEADER_OFFSET + 24;
constexpr size_t SAVED_VAR_COUNT_AT = SLOT_THUMB_HEADER_OFFSET + 28;

// How sure a reader is of where the flags and variables end.
enum class Split {
    Kept,      // the slot's own counts: the record may end before the section, which is zero from there on
    Guessed,   // today's counts: an empty log carries no shape, so it must end the section
    Searched,  // any split: the log must end the section
};

// Whether flag and variable bytes of x in all fit the section: the log's size
// field names a log that ends inside it and that has the log's own shape.
bool LayoutFits(std::span<const uint8_t> s, size_t x, Split split, size_t& logBytes) {
    if (x > s.size() - SLOT_FIXED_BYTES) return false;
    const size_t b = ReadLe32(s.data() + LogSizeAt(x));
    const size_t room = s.size() - SLOT_FIXED_BYTES - x;
    const bool mustEnd = split == Split::Searched || (split == Split::Guessed && b == 0);
    if (b > room || (mustEnd && b != room)) return false;
    // A save of ours in the room of a larger one zeroes what follows it; counts that
    // point elsewhere find the real record there.
    if (split == Split::Kept) {
        const auto after = s.subspan(SLOT_FIXED_BYTES + x + b);
        if (std::any_of(after.begin(), after.end(), [](uint8_t v) { return v != 0; })) return false;
    }
    if (b != 0) {
        if (b < LOG_HEADER || (b - LOG_HEADER) % LOG_RECORD != 0) return false;
        if (ReadLe32(s.data() + SLOT_FIXED_BYTES + x + 8) != (b - LOG_HEADER) / LOG_RECORD) return false;
    }
    logBytes = b;
    return true;
}

void ForceEnd(char* field, size_t size) { field[size - 1] = 0; }

uint64_t DateKey(const SlotDate& d) { return (uint64_t(d.year) * 256 + d.month) * 256 + d.day; }
uint64_t TimeKey(const SlotDate& d) { return (uint64_t(d.hour) * 256 + d.minute) * 256 + d.second; }

}  // namespace

std::vector<uint8_t> EncodeSaveSlot(const SaveSlotRecord& r) {
    const size_t x = r.flags.size() + r.variables.size();
    std::vector<uint8_t> out(SLOT_FIXED_BYTES + x + r.drawLog.size(), 0);
    const uint16_t date[8] = {r.date.year, r.date.month, r.date.dayOfWeek, r.date.day,
                              r.date.hour, r.date.minute, r.date.second, r.date.milliseconds};
    for (int i = 0; i < 8; ++i) WriteLe16(&out[size_t(2 * i)], date[i]);
    if (r.thumbnail.size() == SLOT_THUMB_BLOCK_BYTES)
        std::memcpy(&out[SLOT_THUMB_HEADER_OFFSET], r.thumbnail.data(), SLOT_THUMB_BLOCK_BYTES);
    WriteLe32(&out[SAVED_FLAG_BYTES_AT], uint32_t(r.flags.size()));
    WriteLe32(&out[SAVED_VAR_COUNT_AT], uint32_t(r.variables.size() / 4));
    std::memcpy(&out[SLOT_INFO_OFFSET], r.info.data(), SLOT_INFO_BYTES);
    uint8_t* at = &out[SLOT_FLAGS_OFFSET];
    const auto put = [&at](const void* p, size_t n) {
        if (n) std::memcpy(at, p, n);
        at += n;
    };
    put(r.flags.data(), r.flags.size());
    put(r.variables.data(), r.variables.size());
    put(r.sound.data(), r.sound.size());
    put(r.thumbName.data(), r.thumbName.size());
    WriteLe32(at, uint32_t(r.drawLog.size()));
    at += 4;
    put(r.drawLog.data(), r.drawLog.size());
    return out;
}

std::optional<SlotLayout> FindSlotLayout(std::span<const uint8_t> s, size_t flagBytesNow, size_t varCountNow) {
    if (s.size() < SLOT_FIXED_BYTES) return std::nullopt;
    size_t logBytes = 0;
    const size_t savedFlags = ReadLe32(s.data() + SAVED_FLAG_BYTES_AT), savedVars = ReadLe32(s.data() + SAVED_VAR_COUNT_AT);
    // Slots written elsewhere hold zeros there. A slot of ours may end before its
    // section: a smaller save keeps the room of a larger one, zeroed.
    if ((savedFlags != 0 || savedVars != 0) && savedVars <= s.size() / 4 &&
        LayoutFits(s, savedFlags + 4 * savedVars, Split::Kept, logBytes))
        return SlotLayout{savedFlags, savedVars, logBytes};
    const size_t now = flagBytesNow + 4 * varCountNow;
    if (LayoutFits(s, now, Split::Guessed, logBytes)) return SlotLayout{flagBytesNow, varCountNow, logBytes};

    // A slot that does not tell its counts, saved with other counts than
    // these: the one split whose log ends the section. An
    // empty log would fit wherever the section ends in four zero bytes, so
    // only a log with its shape can tell the split.
    std::optional<size_t> found;
    for (size_t x = 0; x <= s.size() - SLOT_FIXED_BYTES; ++x) {
        size_t b = 0;
        if (!LayoutFits(s, x, Split::Searched, b) || b == 0) continue;
        if (found) return std::nullopt;
        found = x;
        logBytes = b;
    }
    if (!found) return std::nullopt;
    const size_t x = *found;
    // One of the two arrays was resized since: the other kept its count.
    if (x >= flagBytesNow && (x - flagBytesNow) % 4 == 0) return SlotLayout{flagBytesNow, (x - flagBytesNow) / 4, logBytes};
    if (x >= 4 * varCountNow) return SlotLayout{x - 4 * varCountNow, varCountNow, logBytes};
    return std::nullopt;
}

std::optional<SaveSlotRecord> DecodeSaveSlot(std::span<const uint8_t> s, size_t flagBytesNow, size_t varCountNow) {
    const auto layout = FindSlotLayout(s, flagBytesNow, varCountNow);
    if (!layout) return std::nullopt;
    SaveSlotRecord r;
    r.date = *ReadSlotDate(s);
    r.thumbnail.assign(s.begin() + SLOT_THUMB_HEADER_OFFSET, s.begin() + SLOT_THUMB_HEADER_OFFSET + SLOT_THUMB_BLOCK_BYTES);
    ReadSlotInfo(s, r.info.data());
    ByteReader in(s.data(), s.size());
    in.Seek(SLOT_FLAGS_OFFSET);
    const uint8_t* flags = in.View(layout->flagBytes);
    r.flags.assign(flags, flags + layout->flagBytes);
    const uint8_t* vars = in.View(4 * layout->varCount);
    r.variables.assign(vars, vars + 4 * layout->varCount);
    in.Bytes(r.sound.data(), r.sound.size());
    in.Bytes(r.thumbName.data(), r.thumbName.size());
    ForceEnd(r.thumbName.data(), r.thumbName.size());
    in.Skip(4);
    const uint8_t* log = in.View(layout->drawLogBytes);
    r.drawLog.assign(log, log + layout->drawLogBytes);
    if (!in.ok()) return std::nullopt;
    return r;
}

std::optional<SlotDate> ReadSlotDate(std::span<const uint8_t> s) {
    if (s.size() < SLOT_DATE_BYTES) return std::nullopt;
    uint16_t v[8];
    for (int i = 0; i < 8; ++i) v[i] = ReadLe16(s.data() + 2 * i);
    return SlotDate{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
}

bool ReadSlotInfo(std::span<const uint8_t> s, char* block) {
    if (!block || s.size() < SLOT_INFO_OFFSET + SLOT_INFO_BYTES) return false;
    std::memcpy(block, s.data() + SLOT_INFO_OFFSET, SLOT_INFO_BYTES);
    ForceEnd(block, SLOT_INFO_LINE_BYTES);
    ForceEnd(block + SLOT_INFO_LINE_BYTES, SLOT_INFO_LINE_BYTES);
    return true;
}

bool IsSaveSlotUsed(const CSaveFile& file, int slot) {
    return slot >= 0 && slot < SAVE_SLOT_COUNT && file.SectionExists(slot);
}

int FindNewestSaveSlot(const CSaveFile& file) {
    int best = -1;
    uint64_t bestDate = 0, bestTime = 0;
    for (int n = 0; n < SAVE_SLOT_REGULAR_COUNT; ++n) {
        const auto d = ReadSlotDate(file.SectionData(n));
        if (!d) continue;
        const uint64_t date = DateKey(*d), time = TimeKey(*d);
        if (date > bestDate || (date == bestDate && time > bestTime)) {
            best = n;
            bestDate = date;
            bestTime = time;
        }
    }
    return best;
}

int FindQuickSaveSlot(const CSaveFile& file, bool save) {
    const int first = SAVE_SLOT_FIRST_QUICK, end = SAVE_SLOT_FIRST_QUICK + SAVE_SLOT_QUICK_COUNT;
    if (save)
        for (int n = first; n < end; ++n)
            if (!file.SectionExists(n)) return n;
    int best = -1;
    std::array<uint64_t, 3> bestKeys{};
    for (int n = first; n < end; ++n) {
        const auto d = ReadSlotDate(file.SectionData(n));
        if (!d) continue;
        const std::array<uint64_t, 3> keys{DateKey(*d), TimeKey(*d), d->milliseconds};
        if (best < 0 || (save ? keys < bestKeys : keys > bestKeys)) {
            best = n;
            bestKeys = keys;
        }
    }
    return best;
}
