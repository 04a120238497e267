#pragma once
// The cursor, click-area and choice commands: custom cursors, the cursor's clip
// rectangle and position, the click areas with their wait and poll, the keys'
// choice links and default, and the choice map. The main window keeps all of it.
class CCursorWindow;
class CDispatchTable;
class CScenarioEngine;

class CCursorCommands {
public:
    explicit CCursorCommands(CScenarioEngine& engine) : m_e(engine) {}
    void Register(CDispatchTable& table);

private:
    bool CmdLoadCursor();
    bool CmdSetCursor();
    bool CmdClipCursor();
    bool CmdSetCursorPos();
    bool CmdDefineClickArea();
    bool CmdRunClickAreas();
    bool CmdDefineChoice();
    bool CmdSetDefaultChoice();
    bool CmdLoadChoiceMap();
    bool CmdFreeChoiceMap();
    bool CmdSetChoiceRegions();
    bool CmdGetCursor();
    CCursorWindow* Window() const;
    // Every command but a click-area wait goes on at once.
    bool Done();

    CScenarioEngine& m_e;
};
