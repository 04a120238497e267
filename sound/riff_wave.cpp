/*
 * Walks the chunks of a RIFF WAVE file in memory and notes its format, where its sound data lies
 * and how many samples it has. The sound itself is not copied; info holds an offset into the
 * caller's bytes. The first chunk of each kind counts, unknown ones are skipped, and a missing
 * "data" chunk shows only in hasData.
 */
#include "sound/riff_wave.h"

#include <algorithm>
#include <cstring>

#include "resources/byte_reader.h"

namespace {

bool IdIs(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// The "fmt " chunk read into a zero-filled block of at least 18 bytes. The
// extension must lie inside the chunk.
bool ReadFormat(const uint8_t* p, uint32_t size, WaveFormat& f) {
    uint8_t block[18] = {};
    // Fields that a short chunk leaves out read as zero.
    std::memcpy(block, p, std::min<uint32_t>(size, sizeof block));
    ReadWaveFormatBase(block, f);
    if (f.wFormatTag == WAVE_FORMAT_PCM) return true;  // PCM keeps its 16 bytes only
    f.cbSize = ReadLe16(block + 16);
    if (f.cbSize > 0) {
        // The test against 18 comes first, or the subtraction would wrap.
        if (size < 18 || f.cbSize > size - 18) return false;
        f.extra.assign(p + 18, p + 18 + f.cbSize);
    }
    return true;
}

}  // namespace

RiffError ParseRiff(const uint8_t* data, size_t size, WaveParseInfo& info) {
    info = WaveParseInfo{};
    if (size < 12 || !IdIs(data, "RIFF") || !IdIs(data + 8, "WAVE")) return RIFF_MALFORMED;
    // Bytes past the declared RIFF size are ignored: 1000 bytes declaring 500 are read up to 508.
    const size_t end = std::min<size_t>(size, size_t(8) + ReadLe32(data + 4));
    bool haveFormat = false, haveFact = false;
    size_t at = 12;
    while (end >= 8 && at <= end - 8) {
        const uint8_t* head = data + at;
        const uint32_t chunkSize = ReadLe32(head + 4);
        const size_t body = at + 8;
        // The loop condition keeps body at or below end, so this subtraction cannot wrap.
        if (chunkSize > end - body) return RIFF_MALFORMED;
        if (!haveFormat && IdIs(head, "fmt ")) {
            if (!ReadFormat(data + body, chunkSize, info.format)) return RIFF_MALFORMED;
            haveFormat = true;
        } else if (!info.hasData && IdIs(head, "data")) {
            info.hasData = true;
            info.dataOffset = body;
            info.dataSize = chunkSize;
        } else if (!haveFact && IdIs(head, "fact")) {
            if (chunkSize < 4) return RIFF_MALFORMED;
            info.sampleCount = ReadLe32(data + body);
            haveFact = true;
        }
        // Chunks start at even distances: a body at 20 with 5 bytes puts the next header at 26.
        at = body + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat) return RIFF_NO_FORMAT;
    if (haveFact) return RIFF_OK;
    if (info.format.wFormatTag != WAVE_FORMAT_PCM) return RIFF_MALFORMED;
    // Without "fact", PCM derives its count: 1000 bytes in blocks of 4 give 250.
    info.sampleCount = info.format.nBlockAlign ? info.dataSize / info.format.nBlockAlign : 0;
    return RIFF_OK;
}
