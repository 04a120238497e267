/*
 * Lets a CScreen run in memory and makes its output repeatable. A repaint request is recorded and
 * handed straight back to the screen's OnPaint. The screen draws into the buffer from
 * WindowPixels, and ShowWindowRect notes the rectangle with time and transition state. Tests
 * script the answers through public members and must set m_pScreen before the screen's Init.
 */
#pragma once
// A stand-in main window for stage tests: the window picture in memory, repaints
// that paint at once through the stage, a log of what reached the screen and when
// on the virtual clock, scripted clicks and images made on demand.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/screen.h"
#include "graphics/stage_window.h"
#include "platform/clock.h"

// One rectangle that reached the screen. The time is in milliseconds on the window's clock, and
// the flag is the screen's state at that moment, which could not be found out afterwards.
struct ShownRect {
    Rect rect;
    uint32_t at;
    bool inTransition;
};

class FakeStageWindow : public CStageWindow {
public:
    // The odd fill colour marks pixels that were never painted. The clock source is global, so the
    // window built last supplies the time.
    FakeStageWindow() : m_Pixels(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT, 0x00ABCDEF) {
        platform::SetClockSource(&m_Clock);
    }
    // Cleared so that the platform does not keep a pointer to the destroyed clock.
    ~FakeStageWindow() override { platform::SetClockSource(nullptr); }

    void Repaint(const Rect* rect) override {
        // A null rectangle means the whole window and is recorded as such, but OnPaint still
        // receives the null.
        m_Repaints.push_back(rect ? *rect : theScreenRect);
        if (m_pScreen) m_pScreen->OnPaint(rect);
    }
    uint32_t* WindowPixels() override { return m_Pixels.data(); }
    void ShowWindowRect(const Rect& rect) override {
        m_Shown.push_back({rect, m_Clock.NowMs(), m_pScreen && m_pScreen->InTransition()});
        if (m_OnShow) m_OnShow();
    }
    bool IsAdvanceRequested() override { return m_Advance && m_Advance(m_Clock.NowMs()); }
    // Time moves on without real waiting. True means carry on, false that the close time has come.
    bool WaitInEffect(uint32_t ms) override {
        m_Clock.SleepMs(ms);
        return !(m_Close && m_Close(m_Clock.NowMs()));
    }
    // Stays false even when m_Close is set, so a scripted close is noticed only through
    // WaitInEffect.
    bool IsClosing() override { return false; }
    bool IsStrictSkipping() override { return m_bSkipping; }
    int EffectSpeed() override { return m_nEffectSpeed; }
    void ResumeEngine() override { ++m_nResumes; }
    // Looks up the full name with its extension. Each call builds a new surface that the caller
    // owns, and an unknown name gives null.
    std::unique_ptr<CSurface> LoadImageFile(const char* name, bool) override {
        const auto it = m_Images.find(name);
        return it == m_Images.end() ? nullptr : it->second();
    }

    bool ReadDataFile(const std::string& name, std::vector<uint8_t>& out) override {
        const auto it = m_DataFiles.find(name);
        if (it == m_DataFiles.end()) return false;
        out = it->second;
        return true;
    }
    void ShowError(const std::string& text) override { m_Errors.push_back(text); }
    bool ReadImageData(const char* name, std::vector<uint8_t>& out) override {
        const auto it = m_Data.find(name);
        if (it == m_Data.end()) return false;
        out = it->second;
        return true;
    }
    void PlayAnimationSound(int slot, bool loop) override { m_Sounds.emplace_back(slot, loop); }
    Point CursorPosition() override { return m_Cursor; }

    int32_t VariableValue(int32_t index) override {
        const auto it = m_Vars.find(index);
        return it == m_Vars.end() ? 0 : it->second;
    }

    // Returns all 32 bits, unlike PixelOf, and does not check the coordinates.
    uint32_t Pixel(int x, int y) const { return m_Pixels[size_t(y) * SCREEN_WIDTH + size_t(x)]; }

    platform::VirtualClock m_Clock{1000};
    std::vector<uint32_t> m_Pixels;
    CScreen* m_pScreen = nullptr;
    std::vector<Rect> m_Repaints;
    std::vector<ShownRect> m_Shown;
    std::function<bool(uint32_t)> m_Advance;
    // From when the program is to close.
    std::function<bool(uint32_t)> m_Close;
    std::function<void()> m_OnShow;
    bool m_bSkipping = false;
    int m_nEffectSpeed = 0;
    int m_nResumes = 0;
    std::map<std::string, std::function<std::unique_ptr<CSurface>()>> m_Images;
    std::map<int32_t, int32_t> m_Vars;
    std::map<std::string, std::vector<uint8_t>> m_DataFiles;
    std::vector<std::string> m_Errors;
    std::map<std::string, std::vector<uint8_t>> m_Data;
    std::vector<std::pair<int, bool>> m_Sounds;
    Point m_Cursor{};
};

// A w x h picture whose every pixel tells its place and the picture's seed.
inline std::unique_ptr<CSurface> NumberedSurface(int w, int h, uint8_t seed, bool alpha = false) {
    auto s = std::make_unique<CSurface>();
    s->Create32Bit(w, h, alpha);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = s->Row(y) + x * 4;
            p[0] = uint8_t(x + seed);
            p[1] = uint8_t(y * 3 + seed);
            p[2] = uint8_t(seed);
            p[3] = 0;
        }
    }
    if (alpha) {
        s->CreateAlphaPlane(w, h, true);
        // The alpha values repeat every four pixels as 0, 127, 191, 255, which covers transparent,
        // partial and opaque.
        for (int i = 0; i < w * h; ++i) s->AlphaPlane()[i] = uint8_t(i % 4 == 0 ? 0 : 64 * (i % 4) + 63);
    }
    return s;
}

inline uint32_t PixelOf(const CSurface& s, int x, int y) {
    uint32_t v;
    std::memcpy(&v, s.Row(y) + x * 4, 4);
    // Drops the fourth byte, so pictures compare by colour alone, with red highest and blue
    // lowest.
    return v & 0x00FFFFFF;
}
