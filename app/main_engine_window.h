#pragma once
// The engine's view of the main window: its message boxes, close request,
// menus, painting, subsystem objects, cursor set, sound sets and flags.
#include "scenario/engine_window.h"

class CMainWnd;

class CMainEngineWindow : public CEngineWindow {
public:
    explicit CMainEngineWindow(CMainWnd& wnd) : m_wnd(wnd) {}

    int ShowMessage(const std::string& text, unsigned type) override;
    void PostClose() override;
    bool IsClosing() const override;
    bool IsAnyMenuOpen() const override;
    bool IsAnimationPlaying() const override;
    void Repaint() override;
    void UpdateFrame(uint32_t now) override;
    bool WaitInBlockingLoop(uint32_t ms) override;
    void StartPendingFade() override;
    CScreen* Stage() override;
    CSoundSystem* SoundSystem() override;
    CMixer* Mixer() override;
    CCdAudio* CdAudio() override;
    CMoviePlayer* MoviePlayer() override;
    void SetNormalCursor(int id) override;
    void SetTemporaryCursor(int id) override;
    void EndTemporaryCursor() override;
    void ShowCursorNow(int id) override;
    CCursorWindow* CursorWindow() override;
    CFileSet* SeSet() override;
    CFileSet* VoiceSet() override;
    CFileSet* MusicSet() override;
    void SetRightClickMenu(bool on) override;
    void SetQuickSaveEnabled(bool on) override;
    void SetQuickLoadEnabled(bool on) override;
    bool IsBacklogAllowed() const override;
    void SetBacklogAllowed(bool on) override;
    bool IsConfirmMenuOpen() const override;
    bool OpenConfirmMenu(int mode, std::function<void(int)> onAnswer) override;
    bool OpenConfigMenu() override;
    bool OpenSaveMenu() override;
    bool OpenLoadMenu() override;
    bool OpenTitleMenu(int variable) override;
    std::string ThumbImage() const override;
    void SetThumbImage(const std::string& name) override;
    void CloseGameWindows() override;
    void SetMenuMode(int index, int32_t mode) override;
    void SetMenuResourceName(int index, int slot, const std::string& name) override;
    bool ReopenFileSet(int kind, const std::string& name) override;
    CSelectWnd* SelectWnd() override;

private:
    // Not owned: the window must outlive this object.
    CMainWnd& m_wnd;
};
