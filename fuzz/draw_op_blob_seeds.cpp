#include <cstring>
#include <memory>

#include "fuzz/seeds.h"
#include "graphics/draw_op_log.h"
#include "graphics/surface.h"

namespace {

// Records a short session of stage work and returns its blob.
class SeedStage : public CDrawOpStage {
public:
    CSurface* SlotSurface(uint32_t slot) override { return slot < 128 ? m_Slots[slot].get() : nullptr; }
    bool RecreateSlot(uint32_t slot, int32_t w, int32_t h) override {
        m_Slots[slot].reset();
        if (w > 0 && h > 0) {
            m_Slots[slot] = std::make_unique<CSurface>();
            m_Slots[slot]->Create32Bit(w, h, false);
        }
        return true;
    }
    bool LoadSlotImage(uint32_t, const char*) override { return false; }
    std::unique_ptr<CSurface> ReadImage(const char*) override { return nullptr; }
    void RepaintAll() override {}

    std::unique_ptr<CSurface> m_Slots[128];
};

}  // namespace

std::vector<FuzzSeed> TmFuzzSeeds() {
    SeedStage stage;
    CDrawOpLog log(&stage);
    auto create = [&](uint32_t slot, int w, int h) {
        stage.RecreateSlot(slot, w, h);
        log.RecordCreate(slot, w, h);
    };
    create(0, 64, 48);
    create(3, 32, 32);
    log.RecordImage(3, "sprite", 16, 12);
    log.RecordFillRect(0, 4, 4, 20, 10, 9, 8, 7);
    log.RecordBlit(0, 10, 10, 32, 32, 3, 0, 0);
    create(5, 64, 48);
    log.RecordCopy(5, 0, 0, 64, 48, 0, 0, 0);
    log.RecordBlend(5, 0, 0, 30, 30, 3, 0, 0, 100);
    log.RecordBlendAlpha(0, 0, 0, 16, 12, 3, 0, 0, 200);
    const auto session = log.Serialize();
    log.Clear();
    create(1, 20, 20);
    log.RecordFill(1, 255, 255, 255);
    return {{"session.blob", session}, {"fill.blob", log.Serialize()}};
}
