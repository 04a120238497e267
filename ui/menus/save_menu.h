#pragma once
// The save screen: the 50 regular slots on five pages; yes in the
// confirmation saves the game into the chosen slot.
#include "ui/menus/slot_panel_menu.h"

class CSaveMenu : public CSlotPanelMenu {
public:
    CSaveMenu(CUiWindow& window, CSysMenuManager& manager);

    // Saves into the chosen slot; the list shows the new save only when it was made.
    bool DoSave();

protected:
    const char* BackgroundImage() const override { return "save_b.kkp"; }
    const char* DialogImage() const override { return "save_k.kkp"; }
    const char* OverwriteImage() const override { return "uwa_k.kkp"; }
    int DialogLayer(int slot) const override { return IsUsed(slot) ? LAYER_OVERWRITE : LAYER_DIALOG; }
    void OnYes() override;
    bool AcceptsEmptySlots() const override { return true; }
};
