#pragma once
// The stage's view of the main window: painting into the window's picture,
// the engine's advance and skip state, the effect speed and the image set.
#include "graphics/stage_window.h"

class CMainWnd;

class CMainStageWindow : public CStageWindow {
public:
    explicit CMainStageWindow(CMainWnd& wnd) : m_wnd(wnd) {}

    void Repaint(const Rect* rect) override;
    uint32_t* WindowPixels() override;
    void ShowWindowRect(const Rect& rect) override;
    void ShowNow() override;
    bool IsAdvanceRequested() override;
    bool IsClosing() override;
    bool IsStrictSkipping() override;
    int EffectSpeed() override;
    void ResumeEngine() override;
    // Keeps the window alive through the main window's blocking wait, and runs the per-pass
    // update while a transition of the music commands waits.
    bool WaitInEffect(uint32_t ms) override;
    void ShowError(const std::string& text) override;
    bool ReadDataFile(const std::string& name, std::vector<uint8_t>& out) override;
    std::unique_ptr<CSurface> LoadImageFile(const char* name, bool quiet) override;
    int32_t VariableValue(int32_t index) override;
    bool ReadImageData(const char* name, std::vector<uint8_t>& out) override;
    // Kept in the engine's sound bookkeeping, played when sound effects are on.
    void PlayAnimationSound(int slot, bool loop) override;
    uint32_t GameClock() override;
    Point CursorPosition() override;

private:
    CMainWnd& m_wnd;
};
