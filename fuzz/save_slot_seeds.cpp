/*
 * Encodes complete records with the slot writer and puts two count bytes in front. The counts and
 * the record's real sizes are passed separately, so a seed can also disagree with itself, as when
 * 64 announces 1024 variables over 2048 written.
 */
#include "fuzz/seeds.h"
#include "resources/byte_reader.h"
#include "resources/save_slot.h"

namespace {

// A slot as a save writes it, behind the two count bytes the target reads.
std::vector<uint8_t> Seed(uint8_t flagHalves, uint8_t varSixteens, size_t flagBytes, size_t varCount, size_t records) {
    SaveSlotRecord r;
    r.date = {2026, 12, 6, 19, 7, 30, 15, 250};
    r.thumbnail.assign(SLOT_THUMB_BLOCK_BYTES, 0x40);
    r.info[0] = 'A';
    r.flags.assign(flagBytes, 0x5A);
    r.variables.assign(varCount * 4, 1);
    r.sound[0] = 'S';
    r.thumbName[0] = 'T';
    if (records) {
        // Two records give 16 + 68 * 2 = 152 bytes; the zeroed bodies read as slot 0, kind
        // DRAWOP_CREATE.
        r.drawLog.assign(16 + 68 * records, 0);
        WriteLe32(&r.drawLog[0], uint32_t(r.drawLog.size()));
        WriteLe32(&r.drawLog[4], 16);
        WriteLe32(&r.drawLog[8], uint32_t(records));
        WriteLe32(&r.drawLog[12], 68);
    }
    // The target takes the first byte times 2 and the second times 16: 128 and 128 mean 256 flag
    // bytes and 2048 variables.
    std::vector<uint8_t> out = {flagHalves, varSixteens};
    const auto slot = EncodeSaveSlot(r);
    out.insert(out.end(), slot.begin(), slot.end());
    return out;
}

}  // namespace

std::vector<FuzzSeed> TmFuzzSeeds() {
    return {
        {"same_counts", Seed(128, 128, 256, 2048, 2)},
        {"vars_changed", Seed(128, 64, 256, 2048, 3)},
        {"empty_log", Seed(8, 8, 16, 128, 0)},
        {"short", std::vector<uint8_t>(200, 0)},
    };
}
