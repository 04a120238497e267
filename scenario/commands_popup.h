#pragma once
// The choice popup's commands: they set up the popup's placement, picture,
// button sheet and items. Window numbers below 5 are the message windows'.

#include <cstdint>

class CDispatchTable;
class CScenarioEngine;
class CSelectWnd;

class CPopupCommands {
public:
    explicit CPopupCommands(CScenarioEngine& engine) : m_e(engine) {}
    void Register(CDispatchTable& table);

private:
    bool CmdLayout();
    bool CmdCreate();
    bool CmdButtons();
    bool CmdAddItem();
    // The popup when the window number is one of its own, else null.
    CSelectWnd* Popup(uint8_t window) const;

    CScenarioEngine& m_e;
};
