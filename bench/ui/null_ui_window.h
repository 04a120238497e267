#pragma once
// The main window as the interface layers see it, with nothing behind it:
// painting goes nowhere, no set or sound exists and nothing waits. Quick save
// and load count as enabled. Benchmarks override what their case needs.
#include "ui/ui_window.h"

class NullUiWindow : public CUiWindow {
public:
    void Repaint(const Rect&) override {}
    CScreen* Stage() override { return nullptr; }
    CSoundSystem* SoundSystem() override { return nullptr; }
    CImageFileSet* ImageSet() override { return nullptr; }
    CFileSet* SeSet() override { return nullptr; }
    CFileSet* VoiceSet() override { return nullptr; }
    CMixer* Mixer() override { return nullptr; }
    CSurface* MenuBackground() override { return nullptr; }
    CSurface* ThumbnailStrip() override { return nullptr; }
    CSurface* WindowFrameSurface() override { return nullptr; }
    int EffectSpeed() override { return 100; }
    bool IsAdvanceRequested() override { return false; }
    bool WaitInEffect(uint32_t) override { return true; }
    bool GetSlotInfo(int, char*) override { return false; }
    void ShowNotice(const std::string&) override {}
    int NormalCursor() const override { return 0; }
    void SetNormalCursor(int) override {}
    bool IsRightClickMenu() const override { return false; }
    void SetRightClickMenu(bool) override {}
    void FlushEngineInput() override {}
    void PostMouseMove(Point) override {}
    bool IsQuickSaveEnabled() const override { return true; }
    bool IsQuickLoadEnabled() const override { return true; }
};
