#pragma once
// The load screen: the 50 regular slots on five pages and the ten quick-save
// slots on a sixth; only used slots can be chosen, and yes loads the game.
#include "ui/menus/slot_panel_menu.h"

class CLoadMenu : public CSlotPanelMenu {
public:
    CLoadMenu(CUiWindow& window, CSysMenuManager& manager);

    bool Open() override;
    void OnClosed() override;
    // Loads the chosen slot and ends the screen; a slot that cannot be
    // loaded leaves the game as it was and the screen open.
    bool DoLoad();
    bool IsGameLoaded() const { return m_bGameLoaded != 0; }

protected:
    const char* BackgroundImage() const override { return "LOAD_b.kkp"; }
    const char* DialogImage() const override { return "LOAD_k.kkp"; }
    int DialogLayer(int) const override { return LAYER_DIALOG; }
    void OnYes() override;

private:
    uint8_t m_bGameLoaded = 0;
};
