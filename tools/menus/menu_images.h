#pragma once
// The menus' pictures and hit masks, drawn for tests and the demo: every
// button look a panel of its own colour, every picture with the cell table
// that places it. Tests find a button where these layouts put it, and its
// look by its colour; the demo's pictures also carry the buttons' labels.
#include <cstdint>
#include <vector>

#include "tools/packs/pack_writer.h"

namespace tools {

class MenuLabelPen;

struct MenuBox {
    int x, y, w, h;
    int cx() const { return x + w / 2; }
    int cy() const { return y + h / 2; }
};

enum MenuLook { LOOK_NORMAL_COLOUR = 0, LOOK_HOVER_COLOUR = 1, LOOK_PRESSED_COLOUR = 2, LOOK_DISABLED_COLOUR = 3 };

// Where each menu's buttons lie on the 800x600 screen.
MenuBox ConfirmButtonBox(int button);  // 0 yes, 1 no
MenuBox TitleButtonBox(int button);    // 0 to 4
MenuBox GameMenuButtonBox(int button); // 0 to 4
MenuBox ConfigControlBox(int id);      // 0 to 38; w = 0 for an id that is no control
// The dialog panel of the confirmation pictures.
MenuBox ConfirmPanelBox();

// The colour (red, green, blue) a look of a button is drawn in; menu is 0
// confirmation, 1 title, 2 game menu, 3 configuration.
uint32_t MenuLookColour(int menu, int button, int look);

// Every picture and mask of the confirmation, title, game and configuration
// menus, by the names they are read by; with a pen, the looks are labelled.
std::vector<PackFile> MenuImageFiles(const MenuLabelPen* pen = nullptr);

}  // namespace tools
