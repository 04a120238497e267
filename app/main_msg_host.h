/*
 * Lets the message windows ask about the game and act on it through the CMsgWindowHost interface,
 * without knowing the main window's class. A call arrives at an override here, which has the
 * window reference to answer it with. That reference is the only state, so an answer has to come
 * from the window, what it owns, or globals.
 */
#pragma once
// The message windows' view of the main window and its engine.
#include "ui/message/msg_window_host.h"

// A forward declaration is enough for a reference; code that uses the window's members must
// include app/main_wnd.h.
class CMainWnd;

class CMainMsgHost : public CMsgWindowHost {
public:
    explicit CMainMsgHost(CMainWnd& wnd) : m_wnd(wnd) {}

    int32_t EngineState() const override;
    bool IsSkipping() const override;
    uint8_t ReadSkipFlags() const override;
    bool IsAutoMode() const override;
    bool QuickSaveInWaits() const override;
    bool WaitAllowsSaveLoad() const override;
    void SnapshotSounds() override;
    bool IsCtrlSkipping() const override;
    bool IsShiftHeld() const override;
    bool QuickSaveEnabled() const override;
    bool QuickLoadEnabled() const override;
    bool SkipButtonReadsOnly() const override;
    void SendCommand(int id) override;
    void PostCommand(int id) override;
    void PostClose() override;
    void OpenGameMenu() override;
    // The answer is a bool here, while CMainWnd::OpenConfirmMenu calls back with an int, 1 for yes
    // and 0 for no.
    bool OpenConfirmMenu(int mode, const char* question, std::function<void(bool yes)> answer) override;
    void ReturnToTitle() override;
    void OpenConfigMenu() override;
    void OpenBacklogMenu() override;
    void OpenLoadMenu() override;
    void OpenSaveMenu() override;
    bool HasBacklog() override;
    Point BarFramePosition() override;

    void ResumeEngine() override;
    void SetEngineReady(bool ready) override;
    bool IsSkippingStrict() const override;
    bool IsReadSkipping() const override;
    void SetReadSkipFlags(uint8_t flags) override;
    int IsMessageRead() override;
    void MarkMessageRead() override;
    void SetSlotInfoLine1(std::string_view text) override;
    void SetSlotInfoLine2(std::string_view text) override;
    int32_t VariableValue(uint32_t index) override;
    void SetVariable(uint32_t index, int32_t value) override;
    void StopVoice() override;
    void LoadVoice(std::string_view name) override;
    void PlayLoadedVoice() override;
    bool IsVoicePlaying() override;
    bool IsWaitedSoundPlaying() override;
    void SetTemporaryCursor(int id) override;
    void EndTemporaryCursor() override;
    void RefreshCursor() override;
    bool IsAnyMenuOpen() override;
    void InterruptMedia() override;
    bool IsSyntheticClick() override;
    int MessageWindowState() override;

private:
    // Not owned and never rebound: the window must outlive this object, as it does for the one
    // CMainWnd holds in m_pMsgHost.
    CMainWnd& m_wnd;
};
