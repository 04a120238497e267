#pragma once
// The message-window commands: window set-up, text settings, messages and
// multi-line messages, choices and labels, the player's hide and show, the
// voice prefixes and the backlog's settings. They reach the eight windows
// through the stage; without a stage or its windows they only read their operands.

#include <cstdint>

class CDispatchTable;
class CMsgWindowSetBase;
class CScenarioEngine;
class CScreen;

class CMessageCommands {
public:
    explicit CMessageCommands(CScenarioEngine& engine) : m_e(engine) {}
    void Register(CDispatchTable& table);

private:
    bool CmdSetSelectColours();
    bool CmdAddSelectItem();
    bool CmdOpenSelect();
    bool CmdCloseSelect();
    bool CmdBeginSelect();
    bool CmdClearSelectItems();
    bool CmdShuffleSelectItems();
    bool CmdAddLabel();

    bool CmdMoveWindow();
    bool CmdSetupWindow();
    bool CmdSetStringSlot();
    bool CmdSetTextSpeed();
    bool CmdSetFontSize();
    bool CmdSetFontStyle();
    bool CmdOpenWindow();
    bool CmdCloseWindow();
    bool CmdNumberedMessage();
    bool CmdMessage();
    bool CmdHideWindow();
    bool CmdShowWindow();
    bool CmdClearBacklog();
    bool CmdSetBacklogSpacing();
    bool CmdSetFacePos();
    bool CmdSetBacklogRect();
    bool CmdSetTextRect();
    bool CmdLineText();
    bool CmdAddVoicePrefixes();
    bool CmdSetDefaultCharacter();
    bool CmdSetStyleFlags();
    bool CmdSetColour();
    bool CmdSystemControl();

    CScreen* Stage();
    CMsgWindowSetBase* Windows();
    // Opening and closing slide unless the player skips or asked for read skip.
    bool SlidesWindows() const;
    int32_t SlideMs() const;
    bool Done();

    CScenarioEngine& m_e;
};
