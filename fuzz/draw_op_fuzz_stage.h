#pragma once
// A stage whose slots are plain surfaces and whose one image is a small sprite,
// for the drawing-log fuzz target and its seeds. Slots are made at most
// MAX_SIDE pixels on a side whatever size a record asks for (the forced 800x600
// slots too), so each input costs little; records then reach past their slots'
// edges as often as into them, which the replay must clip either way.
#include <algorithm>
#include <cstring>
#include <memory>

#include "graphics/draw_op_log.h"
#include "graphics/surface.h"

class DrawOpFuzzStage : public CDrawOpStage {
public:
    static constexpr int32_t MAX_SIDE = 96;

    CSurface* SlotSurface(uint32_t slot) override { return slot < 128 ? m_Slots[slot].get() : nullptr; }
    bool RecreateSlot(uint32_t slot, int32_t w, int32_t h) override {
        m_Slots[slot].reset();
        if (w <= 0 || h <= 0) return true;
        if (w > 1024 || h > 1024) return false;
        auto s = std::make_unique<CSurface>();
        if (!s->Create32Bit(std::min(w, MAX_SIDE), std::min(h, MAX_SIDE), false)) return false;
        m_Slots[slot] = std::move(s);
        return true;
    }
    bool LoadSlotImage(uint32_t slot, const char* name) override {
        auto image = ReadImage(name);
        if (!image) return false;
        m_Slots[slot] = std::move(image);
        return true;
    }
    std::unique_ptr<CSurface> ReadImage(const char* name) override {
        if (std::strcmp(name, "sprite") != 0) return nullptr;
        auto s = std::make_unique<CSurface>();
        s->Create32Bit(16, 12, true);
        s->CreateAlphaPlane(16, 12, false);
        std::memset(s->AlphaPlane(), 0x80, 16 * 12);
        s->Clear(200, 100, 50);
        return s;
    }
    void RepaintAll() override {}

private:
    std::unique_ptr<CSurface> m_Slots[128];
};
