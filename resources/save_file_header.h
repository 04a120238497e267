#pragma once
// The save file's fixed header, which also holds the persistent game settings.
#include <cstdint>

struct SaveFileHeader {
    uint32_t dataStart;         // 7440
    uint32_t sectionCount;      // 64
    uint8_t reserved[2880];     // 0 in a new file, 0xFF from the next directory write on
    uint8_t autoAdvance;        // the configuration menu shows 51 minus it
    uint8_t effectSpeed;        // effects take (100 - value) % of their time
    uint8_t optionA;
    uint8_t skipMode;           // 1 skips read text only, 0 everything
    uint8_t optionB;
    uint8_t quickNoConfirm;     // quick save and load without a question
    uint8_t unused1[194];
    uint8_t voice[255];         // per character; bit value 2 switches the voice on
    uint8_t unused2;
};
static_assert(sizeof(SaveFileHeader) == 3344, "the header is stored byte for byte");

// A new file's header: data start, section count and the default settings.
SaveFileHeader DefaultSaveFileHeader();
void StoreSaveFileHeader(const SaveFileHeader& header, uint8_t* out);
SaveFileHeader ParseSaveFileHeader(const uint8_t* in);

struct SaveSection {
    uint32_t offset;  // 0 = the section does not exist
    uint32_t size;
    uint32_t kind;    // slot n: n + 3; 60: 0; 61: 1; 63: 2
};

enum {
    SAVE_HEADER_SIZE = 3344,
    SAVE_SECTION_COUNT = 64,
    SAVE_SECTION_ENTRY_SIZE = 64,
    SAVE_DATA_START = 7440,
    SAVE_SLOT_COUNT = 60,
    SECTION_GLOBAL_FLAGS = 60,
    SECTION_GLOBAL_VARS = 61,
    SECTION_MESSAGE_FLAGS = 62,
    SECTION_READ_MARKS = 63,
};
