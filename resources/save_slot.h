#pragma once
// A save slot's bytes (sections 0 to 59 of the save file): the date, the
// thumbnail, two info lines, the scenario's flags and variables, the sound
// snapshot, the thumbnail image's name and the stage's drawing log. The
// counts of flag bytes and variables are kept in two otherwise unused fields
// of the thumbnail's bitmap header; for a slot without them a reader finds
// the flag and variable bytes from the recorded size and the drawing log's
// size field. A slot that keeps its counts may end before its section does (a
// smaller save keeps the room of a larger one). No reader reads past the section.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CSaveFile;

enum : size_t {
    SLOT_DATE_BYTES = 16,
    SLOT_THUMB_HEADER_OFFSET = 16,
    SLOT_THUMB_HEADER_BYTES = 40,
    SLOT_THUMB_PIXELS_OFFSET = 56,
    SLOT_THUMB_PIXEL_BYTES = 112 * 84 * 3,
    SLOT_THUMB_BLOCK_BYTES = SLOT_THUMB_HEADER_BYTES + SLOT_THUMB_PIXEL_BYTES,  // 28264
    SLOT_INFO_OFFSET = 28280,
    SLOT_INFO_LINE_BYTES = 80,
    SLOT_INFO_BYTES = 2 * SLOT_INFO_LINE_BYTES,
    SLOT_FLAGS_OFFSET = 28440,
    SLOT_SOUND_BYTES = 574,
    SLOT_THUMB_NAME_BYTES = 260,
    // Everything but the flags, the variables and the drawing log.
    SLOT_FIXED_BYTES = SLOT_FLAGS_OFFSET + SLOT_SOUND_BYTES + SLOT_THUMB_NAME_BYTES + 4,  // 29278
};

enum : int {
    SAVE_SLOT_FIRST_QUICK = 50,
    SAVE_SLOT_QUICK_COUNT = 10,
    SAVE_SLOT_REGULAR_COUNT = 50,
};

// A Windows SYSTEMTIME, as the slot stores it.
struct SlotDate {
    uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// Everything a slot holds, decoded. The info lines and the thumbnail image's
// name always end in a zero inside their fields, whatever the file held (the
// sound snapshot's 13-byte names are read bounded where they are used).
struct SaveSlotRecord {
    SlotDate date;
    std::vector<uint8_t> thumbnail;  // SLOT_THUMB_BLOCK_BYTES: the bitmap header, then the pixels
    std::array<char, SLOT_INFO_BYTES> info{};
    std::vector<uint8_t> flags;      // the flag bytes as saved
    std::vector<uint8_t> variables;  // 4 bytes a variable, as saved
    std::array<uint8_t, SLOT_SOUND_BYTES> sound{};
    std::array<char, SLOT_THUMB_NAME_BYTES> thumbName{};
    std::vector<uint8_t> drawLog;
};

// The slot's bytes. A thumbnail block that is missing or of another size
// leaves the thumbnail area zero but for the two counts.
std::vector<uint8_t> EncodeSaveSlot(const SaveSlotRecord& record);

// Where the variable-length fields of a slot lie.
struct SlotLayout {
    size_t flagBytes = 0;
    size_t varCount = 0;
    size_t drawLogBytes = 0;
};
// The layout of a slot section of any bytes, or nothing when no layout fits
// inside it. The counts the slot keeps are tried first, then the counts the
// arrays have now; a slot that keeps none, saved with other counts, is found
// from its recorded size and its drawing log's size field, and split on the
// count that did not change.
std::optional<SlotLayout> FindSlotLayout(std::span<const uint8_t> section, size_t flagBytesNow, size_t varCountNow);
std::optional<SaveSlotRecord> DecodeSaveSlot(std::span<const uint8_t> section, size_t flagBytesNow,
                                             size_t varCountNow);

// The date at the slot's start; nothing for a section too short to hold it.
std::optional<SlotDate> ReadSlotDate(std::span<const uint8_t> section);
// The 160 info bytes, each line ending in a zero; false for a section too short.
bool ReadSlotInfo(std::span<const uint8_t> section, char* block);

// A slot holding a save: 0 to 59 and its section exists.
bool IsSaveSlotUsed(const CSaveFile& file, int slot);
// The newest of the regular slots 0 to 49 by date and time to the second
// (the lower slot on a tie, never a slot dated all zero), or -1.
int FindNewestSaveSlot(const CSaveFile& file);
// Quick slots 50 to 59: for a save the first free one, else the oldest; for a
// load the newest; compared to the millisecond, the lower slot on a tie; -1 for none.
int FindQuickSaveSlot(const CSaveFile& file, bool save);
