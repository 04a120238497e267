/*
 * Produces two valid drawing logs for the replay fuzz target, one mixing many kinds of record and
 * one with a single fill.
 */
#include "fuzz/draw_op_fuzz_stage.h"
#include "fuzz/seeds.h"

// Records a short session of stage work and returns its blobs.
std::vector<FuzzSeed> TmFuzzSeeds() {
    DrawOpFuzzStage stage;
    CDrawOpLog log(&stage);
    // Makes the slot on the stage as well as in the log, so the two agree on which slots exist.
    auto create = [&](uint32_t slot, int w, int h) {
        stage.RecreateSlot(slot, w, h);
        log.RecordCreate(slot, w, h);
    };
    create(0, 64, 48);
    create(3, 32, 32);
    // The stage can read only the name "sprite", a 16x12 picture; other names give it null.
    log.RecordImage(3, "sprite", 16, 12);
    log.RecordFillRect(0, 4, 4, 20, 10, 9, 8, 7);
    log.RecordBlit(0, 10, 10, 32, 32, 3, 0, 0);
    create(5, 64, 48);
    log.RecordCopy(5, 0, 0, 64, 48, 0, 0, 0);
    log.RecordBlend(5, 0, 0, 30, 30, 3, 0, 0, 100);
    log.RecordBlendAlpha(0, 0, 0, 16, 12, 3, 0, 0, 200);
    const auto session = log.Serialize();
    // The session is already serialized, so the second blob starts from an empty log.
    log.Clear();
    create(1, 20, 20);
    log.RecordFill(1, 255, 255, 255);
    return {{"session.blob", session}, {"fill.blob", log.Serialize()}};
}
