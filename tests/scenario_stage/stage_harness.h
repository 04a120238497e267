#pragma once
// The engine harness with the main window's own stage: its CScreen and the
// pictures of a "KKD" folder part read through its image set, both made when
// the window starts.
#include "graphics/screen.h"
#include "state/var_array.h"
#include "tests/scenario/engine_harness.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct Bgr {
    uint8_t b, g, r;
    bool operator==(const Bgr&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Bgr& c) {
    return os << "(r " << int(c.r) << ", g " << int(c.g) << ", b " << int(c.b) << ")";
}

// A solid picture in the scrambled-PNG container.
inline std::vector<uint8_t> SolidKkp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    return WriteKkp(WritePng(SolidPng(w, h, r, g, b, 255)));
}

class StageHarness {
public:
    explicit StageHarness(const std::vector<tools::PackFile>& images = {}) {
        m_h.Game().AddFolderPart("KKD", images);
    }

    // Starts the window on a scenario; its engine, not yet run. The stage is there from now on.
    CScenarioEngine& Load(std::string_view source) {
        m_h.AddSource("START.isf", source);
        CScenarioEngine& engine = m_h.Start();
        EXPECT_NE(theMainWnd->m_pScreen, nullptr) << "the window made no stage\n" << m_h.Messages();
        EXPECT_NE(theMainWnd->m_pImageSet, nullptr) << "the window opened no image set\n" << m_h.Messages();
        return engine;
    }
    // Runs a scenario to its end command (or its first wait or error).
    CScenarioEngine& Play(std::string_view source) {
        CScenarioEngine& engine = Load(source);
        m_h.Run();
        return engine;
    }

    // The window's stage: only after Load.
    CScreen& Stage() { return *theMainWnd->m_pScreen; }
    EngineHarness& Harness() { return m_h; }

    Bgr SlotPixel(int32_t slot, int32_t x, int32_t y) {
        const CSurface* s = Stage().GetSlot(slot);
        if (!s) ADD_FAILURE() << "slot " << slot << " is absent";
        if (!s) return {};
        const uint8_t* p = s->Row(y) + size_t(x) * 4;
        return {p[0], p[1], p[2]};
    }
    Bgr ShownPixel(int32_t x, int32_t y) { return SlotPixel(int32_t(Stage().DisplayedSlot()), x, y); }

    // The records of the drawing log for one slot, kinds and group operations.
    std::vector<DrawOpRecord> RecordsFor(uint32_t slot) {
        std::vector<DrawOpRecord> out;
        for (const DrawOpRecord& r : Stage().DrawLog().Records())
            if (r.slot == slot) out.push_back(r);
        return out;
    }

private:
    EngineHarness m_h;
};
