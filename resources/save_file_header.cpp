/*
 * Makes the default settings and copies the header between the struct and the file's bytes, with
 * the two leading numbers converted separately from the rest.
 */
#include "resources/save_file_header.h"

#include "resources/byte_reader.h"

#include <cstring>

SaveFileHeader DefaultSaveFileHeader() {
    SaveFileHeader h;
    std::memset(&h, 0, sizeof h);
    h.dataStart = SAVE_DATA_START;
    h.sectionCount = SAVE_SECTION_COUNT;
    h.autoAdvance = 13;
    h.skipMode = 1;
    // 3 includes bit value 2, so every voice starts switched on.
    std::memset(h.voice, 3, sizeof h.voice);
    return h;
}

void StoreSaveFileHeader(const SaveFileHeader& header, uint8_t* out) {
    std::memcpy(out, &header, SAVE_HEADER_SIZE);
    WriteLe32(out, header.dataStart);
    WriteLe32(out + 4, header.sectionCount);
}

SaveFileHeader ParseSaveFileHeader(const uint8_t* in) {
    SaveFileHeader h;
    std::memcpy(&h, in, SAVE_HEADER_SIZE);
    h.dataStart = ReadLe32(in);
    h.sectionCount = ReadLe32(in + 4);
    return h;
}
