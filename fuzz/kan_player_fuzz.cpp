// The player over any file: it loads, plays with a selector from the file's first byte and
// steps with the clock jumping far ahead each time; every step returns, and nothing is
// read outside the file (held alone in a block of its own size).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/kan_player.h"
#include "graphics/surface.h"
#include "platform/clock.h"

namespace {

class FuzzKanHost : public CKanHost {
public:
    FuzzKanHost(const uint8_t* data, size_t size) : m_pData(data), m_nSize(size) {
        m_Slot.Create32Bit(800, 600, false);
    }
    bool ReadKanFile(const char*, std::vector<uint8_t>& out) override {
        out.assign(m_pData, m_pData + m_nSize);
        out.shrink_to_fit();
        return true;
    }
    CSurface* KanTargetSlot() override { return &m_Slot; }
    void RepaintKanWindow() override {}
    void RepaintKanSlot(const Rect&) override {}
    void PlayKanSound(int slot, bool) override {
        if (slot < 0 || slot > 31) std::abort();
    }
    uint32_t KanGameClock() override { return m_nNow; }

    const uint8_t* m_pData;
    size_t m_nSize;
    CSurface m_Slot;
    uint32_t m_nNow = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::VirtualClock clock;
    platform::SetClockSource(&clock);
    FuzzKanHost host(data, size);
    CKanPlayer kan(&host);
    if (!kan.Load("F.Kan")) return 0;
    kan.Start(size ? data[0] % 12 : 0);
    for (int i = 0; i < 64 && kan.IsPlaying(); ++i) {
        kan.Step(host.m_nNow);
        host.m_nNow += 1u << 20;
    }
    kan.CommitFrame();
    kan.Stop();
    return 0;
}
