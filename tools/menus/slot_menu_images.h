#pragma once
// The save, load and backlog screens' pictures and hit masks, drawn for tests
// and the demo: each button look a panel of its own colour, each picture with
// the cell table that places it; with a pen, the buttons are labelled.
#include <cstdint>
#include <vector>

#include "tools/menus/menu_images.h"
#include "tools/packs/pack_writer.h"

namespace tools {

// Save and load screens: ids 0-9 the slot panels on the screen, 10-14 the
// page buttons, 15 back, 16 the quick-save page, 17 yes, 18 no.
MenuBox SlotButtonBox(int id);
// The colour (red, green, blue) of a look (0 normal, 1 hover, 2 pressed) of
// ids 10-18, and of the pictures.
uint32_t SlotLookColour(int id, int look);
// Light, so the slots' dark text reads on them.
constexpr uint32_t SAVE_BACKGROUND_COLOUR = 0xC8D0E0, LOAD_BACKGROUND_COLOUR = 0xC8DCC0;
constexpr uint32_t SLOT_DIALOG_COLOUR = 0xE0D0B0, SLOT_OVERWRITE_COLOUR = 0xE0B8C0;
constexpr uint32_t SLOT_FRAME_COLOUR = 0xF0E060, SLOT_NEWEST_COLOUR = 0xE02020;
MenuBox SlotDialogBox();
// The newest-save label and the frame, as cells 25 and 27 give them.
constexpr int SLOT_PANEL_W = 388, SLOT_PANEL_H = 100, SLOT_NEWEST_W = 40, SLOT_NEWEST_H = 16;

// Backlog: ids 0-4 the speaker icons, 5 one entry back, 6 the bar, 7 one entry on.
MenuBox BacklogButtonBox(int id);
constexpr uint32_t BACKLOG_PANEL_COLOUR = 0x182838;
// Looks of the arrow buttons (5 and 7) and the thumb (6); icons by character.
uint32_t BacklogLookColour(int id, int look);
uint32_t BacklogIconColour(int character, int look);
constexpr int BACKLOG_THUMB_H = 40;

std::vector<PackFile> SlotMenuImageFiles(const MenuLabelPen* pen = nullptr);
std::vector<PackFile> BacklogImageFiles(const MenuLabelPen* pen = nullptr);

}  // namespace tools
