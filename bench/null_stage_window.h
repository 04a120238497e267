#pragma once
// A stage window that shows nothing and never waits: benchmarks time the
// stage's own work. The effect speed is 100, so every effect's duration is 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/stage_window.h"
#include "graphics/surface.h"

class NullStageWindow : public CStageWindow {
public:
    void Repaint(const Rect*) override {}
    uint32_t* WindowPixels() override { return m_Pixels.data(); }
    void ShowWindowRect(const Rect&) override {}
    bool IsAdvanceRequested() override { return false; }
    bool IsClosing() override { return false; }
    bool IsStrictSkipping() override { return false; }
    int EffectSpeed() override { return 100; }
    void ResumeEngine() override {}
    std::unique_ptr<CSurface> LoadImageFile(const char*, bool) override { return nullptr; }
    bool WaitInEffect(uint32_t) override { return true; }

private:
    std::vector<uint32_t> m_Pixels = std::vector<uint32_t>(800 * 600);
};
