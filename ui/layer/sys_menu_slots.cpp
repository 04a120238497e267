// The text lines of a save slot's info, as the save and load menus show them.
#include "ui/layer/sys_menu.h"
#include "ui/ui_window.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t SLOT_INFO_BYTES = 160;
constexpr size_t SLOT_LINE_BYTES = 80;
}  // namespace

bool CSysMenu::GetSlotLine(int slot, int line, char* text) {
    char info[SLOT_INFO_BYTES] = {};
    if (!text || !m_window.GetSlotInfo(slot, info)) return false;
    // A damaged file may fill a line to its end: keep 79 bytes and the zero.
    const char* from = info + size_t(line) * SLOT_LINE_BYTES;
    const size_t n = std::find(from, from + SLOT_LINE_BYTES - 1, '\0') - from;
    std::memcpy(text, from, n);
    text[n] = '\0';
    return true;
}

bool CSysMenu::GetSlotLine1(int slot, char* text) { return GetSlotLine(slot, 0, text); }

bool CSysMenu::GetSlotLine2(int slot, char* text) { return GetSlotLine(slot, 1, text); }
