/*
 * Answers the host's state questions from public fields and turns each request into a line of text
 * in log, in call order. Nothing is carried out: a request changes no field that the queries read,
 * so a test sets those itself between steps. The confirm menu is the one request with a way back,
 * as its callback is kept for the test to call.
 */
#pragma once
// The one fake of what the message windows need from above: the engine's and
// the main window's switches as plain fields, and a log of the commands and
// menus asked for.
#include <functional>
#include <string>
#include <vector>

#include "ui/message/msg_host.h"

class FakeMsgHost : public CMsgHost {
public:
    int32_t EngineState() const override { return engineState; }
    bool IsSkipping() const override { return skipping; }
    uint8_t ReadSkipFlags() const override { return readSkipFlags; }
    bool IsAutoMode() const override { return autoMode; }
    bool QuickSaveInWaits() const override { return quickSaveInWaits; }
    bool WaitAllowsSaveLoad() const override { return waitAllowsSaveLoad; }
    void SnapshotSounds() override { Log("snapshot"); }
    bool IsCtrlSkipping() const override { return ctrlSkipping; }
    bool IsShiftHeld() const override { return shiftHeld; }
    bool QuickSaveEnabled() const override { return quickSaveEnabled; }
    bool QuickLoadEnabled() const override { return quickLoadEnabled; }
    bool SkipButtonReadsOnly() const override { return skipReadsOnly; }
    // The id follows the word without a space: command 12 is logged as "send12" here and as
    // "post12" when posted.
    void SendCommand(int id) override { Log("send" + std::to_string(id)); }
    void PostCommand(int id) override { Log("post" + std::to_string(id)); }
    void PostClose() override { Log("close"); }
    void OpenGameMenu() override { Log("game"); }
    // The mode joins the word and the question follows a space, as in "confirm2 Quit?" for mode 2.
    // The question must not be null, since it is appended to a std::string. The true result tells
    // the caller that the menu opened.
    bool OpenConfirmMenu(int mode, const char* question, std::function<void(bool)> answer) override {
        Log("confirm" + std::to_string(mode) + " " + question);
        confirmAnswer = std::move(answer);
        return true;
    }
    void ReturnToTitle() override { Log("to title"); }
    void OpenConfigMenu() override { Log("config"); }
    void OpenBacklogMenu() override { Log("backlog"); }
    void OpenLoadMenu() override { Log("load"); }
    void OpenSaveMenu() override { Log("save"); }
    bool HasBacklog() override { return hasBacklog; }
    Point BarFramePosition() override { return framePosition; }

    int32_t engineState = -1;
    bool skipping = false;
    uint8_t readSkipFlags = 0;
    bool autoMode = false;
    bool quickSaveInWaits = true;
    bool waitAllowsSaveLoad = true;
    bool ctrlSkipping = false;
    bool shiftHeld = false;
    bool quickSaveEnabled = true;
    bool quickLoadEnabled = true;
    bool skipReadsOnly = false;
    bool hasBacklog = true;
    Point framePosition;
    std::vector<std::string> log;
    // Empty until a confirm menu is asked for, and calling it then throws std::bad_function_call;
    // a second menu replaces the first one's callback.
    std::function<void(bool)> confirmAnswer;

private:
    void Log(const std::string& what) { log.push_back(what); }
};
