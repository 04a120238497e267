#pragma once
// The one fake of what a message window needs from above: the engine's modes
// as plain fields, and what the window asked for written down.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/message/msg_window_host.h"

class FakeMsgWindowHost : public CMsgWindowHost {
public:
    int32_t EngineState() const override { return -1; }
    // Strict skipping counts as skipping too: with skippingStrict alone set both queries say true,
    // while with skipping alone set IsSkippingStrict stays false.
    bool IsSkipping() const override { return skipping || skippingStrict; }
    uint8_t ReadSkipFlags() const override { return readSkipFlags; }
    bool IsAutoMode() const override { return false; }
    bool QuickSaveInWaits() const override { return true; }
    bool WaitAllowsSaveLoad() const override { return true; }
    void SnapshotSounds() override {}
    bool IsCtrlSkipping() const override { return false; }
    bool IsShiftHeld() const override { return false; }
    bool QuickSaveEnabled() const override { return true; }
    bool QuickLoadEnabled() const override { return true; }
    bool SkipButtonReadsOnly() const override { return false; }
    void SendCommand(int) override {}
    void PostCommand(int) override {}
    void PostClose() override {}
    void OpenGameMenu() override {}
    // Reports that no menu opened and drops the callback, so an answer never arrives.
    bool OpenConfirmMenu(int, const char*, std::function<void(bool)>) override { return false; }
    void ReturnToTitle() override {}
    void OpenConfigMenu() override {}
    void OpenBacklogMenu() override {}
    void OpenLoadMenu() override {}
    void OpenSaveMenu() override {}
    bool HasBacklog() override { return false; }
    Point BarFramePosition() override { return {}; }

    void ResumeEngine() override { ++resumed; }
    void SetEngineReady(bool ready) override { engineReady = ready; }
    bool IsSkippingStrict() const override { return skippingStrict; }
    bool IsReadSkipping() const override { return false; }
    void SetReadSkipFlags(uint8_t flags) override { readSkipFlags = flags; }
    int IsMessageRead() override { return messageRead; }
    void MarkMessageRead() override { ++marked; }
    void SetSlotInfoLine1(std::string_view text) override { slotInfo1 = text; }
    void SetSlotInfoLine2(std::string_view text) override { slotInfo2 = text; }
    int32_t VariableValue(uint32_t index) override { return vars[index]; }
    void SetVariable(uint32_t index, int32_t value) override { vars[index] = value; }
    void StopVoice() override { log.push_back("stop"); }
    void LoadVoice(std::string_view name) override { log.push_back("load " + std::string(name)); }
    void PlayLoadedVoice() override { log.push_back("play"); }
    bool IsVoicePlaying() override { return voicePlaying; }
    bool IsWaitedSoundPlaying() override { return false; }
    void SetTemporaryCursor(int id) override { log.push_back("cursor " + std::to_string(id)); }
    void EndTemporaryCursor() override { log.push_back("cursor end"); }
    void RefreshCursor() override {}
    bool IsAnyMenuOpen() override { return menuOpen; }
    void InterruptMedia() override {}
    bool IsSyntheticClick() override { return syntheticClick; }
    int MessageWindowState() override { return 1; }

    bool skipping = false;
    bool skippingStrict = false;
    uint8_t readSkipFlags = 0;
    int messageRead = -1;
    int marked = 0;
    int resumed = 0;
    bool engineReady = true;
    bool voicePlaying = false;
    bool menuOpen = false;
    bool syntheticClick = false;
    std::string slotInfo1, slotInfo2;
    std::map<uint32_t, int32_t> vars;
    std::vector<std::string> log;
};
