#include "ui/menus/save_menu.h"

#include "ui/ui_window.h"

namespace {
constexpr int SAVE_SLOTS = 50;
}

CSaveMenu::CSaveMenu(CUiWindow& window, CSysMenuManager& manager) : CSlotPanelMenu(window, manager, SAVE_SLOTS) {}

void CSaveMenu::OnYes() {
    DoSave();
    PlaySe("TITLE01", true, -1);
    ReturnToList();
}

bool CSaveMenu::DoSave() {
    // A failed save has told the player and left the old slot: the list
    // stays as it is.
    if (m_nSelected < 0 || !m_window.SaveSlot(m_nSelected)) return false;
    m_window.LoadSlotThumbnail(m_nSelected);
    SetUsed(m_nSelected);
    const int previous = m_nNewest;
    m_nNewest = m_nSelected;
    if (previous >= 0 && previous != m_nSelected && previous / SLOTS_PER_PAGE == m_nPage) RefreshPanel(previous);
    RefreshPanel(m_nSelected);
    Flush();
    return true;
}
