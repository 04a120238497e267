#pragma once
// What the message windows need from above the interface layer: the engine's
// skip, auto and wait state, the main window's switches, its menus and
// commands, and the message-window set's backlog and window 0. The main
// window implements it, so ui code never reaches into the engine.
#include <cstdint>
#include <functional>

#include "graphics/rect.h"

// Main-window commands the button bar sends.
constexpr int CMD_SKIP = 32802;
constexpr int CMD_AUTO = 32803;
constexpr int CMD_READ_SKIP = 32811;
// The confirmation menu's mode that asks before returning to the title.
constexpr int CONFIRM_MODE_TITLE = 2;
// The engine's state word while it waits for input, as the engine numbers it.
constexpr int32_t ENGINE_STATE_WAIT_INPUT = -10;
// Both read-skip bits: read skip is on and was asked for.
constexpr uint8_t READ_SKIP_ACTIVE = 3;
constexpr uint8_t READ_SKIP_REQUEST = 2;

class CMsgHost {
public:
    virtual ~CMsgHost() = default;

    // The engine.
    virtual int32_t EngineState() const = 0;
    // Skipping in the loose sense (IsSkipping with false).
    virtual bool IsSkipping() const = 0;
    virtual uint8_t ReadSkipFlags() const = 0;
    virtual bool IsAutoMode() const = 0;
    // The engine's quick-save-in-waits flag.
    virtual bool QuickSaveInWaits() const = 0;
    // Whether the engine's current wait allows saving and loading.
    virtual bool WaitAllowsSaveLoad() const = 0;
    virtual void SnapshotSounds() = 0;

    // The main window.
    virtual bool IsCtrlSkipping() const = 0;
    virtual bool IsShiftHeld() const = 0;
    virtual bool QuickSaveEnabled() const = 0;
    virtual bool QuickLoadEnabled() const = 0;
    // The save file's setting that makes the skip button skip read text only.
    virtual bool SkipButtonReadsOnly() const = 0;
    virtual void SendCommand(int id) = 0;
    virtual void PostCommand(int id) = 0;
    // A close request posted to the main window; the quit question follows there.
    virtual void PostClose() = 0;
    virtual void OpenGameMenu() = 0;
    // The confirmation menu in a mode with a question; answer runs with the
    // player's answer. False when the menu did not open.
    virtual bool OpenConfirmMenu(int mode, const char* question, std::function<void(bool yes)> answer) = 0;
    virtual void ReturnToTitle() = 0;
    virtual void OpenConfigMenu() = 0;
    virtual void OpenBacklogMenu() = 0;
    virtual void OpenLoadMenu() = 0;
    virtual void OpenSaveMenu() = 0;

    // The message-window set: whether window 0's log holds two entries with
    // text, and where window 0 is: every window's button bar draws into
    // window 0's frame, so that is where its drawing shows.
    virtual bool HasBacklog() = 0;
    virtual Point BarFramePosition() = 0;
};
