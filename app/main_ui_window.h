#pragma once
// The interface layers' view of the main window: painting, the stage, the
// sound system, the image set, the normal cursor and the right-click menu.
#include "ui/ui_window.h"

class CMainWnd;

class CMainUiWindow : public CUiWindow {
public:
    explicit CMainUiWindow(CMainWnd& wnd) : m_wnd(wnd) {}

    void Repaint(const Rect& rect) override;
    CScreen* Stage() override;
    CSoundSystem* SoundSystem() override;
    CImageFileSet* ImageSet() override;
    CFileSet* SeSet() override;
    CFileSet* VoiceSet() override;
    CMixer* Mixer() override;
    CSurface* MenuBackground() override;
    CSurface* ThumbnailStrip() override;
    CSurface* WindowFrameSurface() override;
    int EffectSpeed() override;
    bool IsAdvanceRequested() override;
    bool WaitInEffect(uint32_t ms) override;
    bool GetSlotInfo(int slot, char* block) override;
    void ShowNotice(const std::string& text) override;
    int NormalCursor() const override;
    void SetNormalCursor(int id) override;
    bool IsRightClickMenu() const override;
    void SetRightClickMenu(bool on) override;
    void FlushEngineInput() override;
    void PostMouseMove(Point point) override;
    void PostClose() override;
    void PostCommand(int id) override;
    void SwitchScreenMode(bool full) override;
    void SetVariable(int index, int32_t value) override;
    bool IsSkipping() override;
    uint8_t ReadSkipFlags() override;
    bool IsTextSpeedOn() override;
    bool IsQuickSaveEnabled() const override;
    bool IsQuickLoadEnabled() const override;
    void SetQuickSaveEnabled(bool on) override;
    void SetQuickLoadEnabled(bool on) override;
    bool HasQuickSave() override;
    bool QuickLoad() override;
    void OnQuickLoadAnswer(int answer) override;
    int FindNewestSlot() override;
    bool IsSlotUsed(int slot) override;
    bool GetSlotDate(int slot, SlotDate& date) override;
    bool SaveSlot(int slot) override;
    bool LoadGame(int slot) override;
    bool LoadSlotThumbnail(int slot) override;
    std::string ThumbImage() override;

private:
    // Not owned; the window has to outlive this object.
    CMainWnd& m_wnd;
};
