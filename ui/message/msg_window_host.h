#pragma once
// What a message window needs beyond its button bar's host: the engine it
// resumes and whose read marks, slot info, voices and variables it uses, the
// voice slot and the cursor set, and the main window's menus, capture and
// simulated click. The main window implements it.
#include <cstdint>
#include <string_view>

#include "ui/message/msg_host.h"

class CMsgWindowHost : public CMsgHost {
public:
    // The engine.
    virtual void ResumeEngine() = 0;
    virtual void SetEngineReady(bool ready) = 0;
    virtual bool IsSkippingStrict() const = 0;
    virtual bool IsReadSkipping() const = 0;
    virtual void SetReadSkipFlags(uint8_t flags) = 0;
    // The current numbered message in the read marks: -1 without marks, else whether it was read.
    virtual int IsMessageRead() = 0;
    virtual void MarkMessageRead() = 0;
    virtual void SetSlotInfoLine1(std::string_view text) = 0;
    virtual void SetSlotInfoLine2(std::string_view text) = 0;
    virtual int32_t VariableValue(uint32_t index) = 0;
    virtual void SetVariable(uint32_t index, int32_t value) = 0;
    virtual void StopVoice() = 0;
    virtual void LoadVoice(std::string_view name) = 0;
    virtual void PlayLoadedVoice() = 0;

    // Sound and cursors.
    virtual bool IsVoicePlaying() = 0;
    virtual bool IsWaitedSoundPlaying() = 0;
    virtual void SetTemporaryCursor(int id) = 0;
    virtual void EndTemporaryCursor() = 0;
    virtual void RefreshCursor() = 0;

    // The main window.
    virtual bool IsAnyMenuOpen() = 0;
    virtual void InterruptMedia() = 0;
    // A release made from the Enter key rather than the mouse.
    virtual bool IsSyntheticClick() = 0;
    // The message windows' show state as the main window sees it (1 shown and visible).
    virtual int MessageWindowState() = 0;
};
