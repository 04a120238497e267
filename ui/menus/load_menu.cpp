/*
 * Loads the chosen slot on yes and ends the screen; a failed load goes back to the list. A flag
 * set by DoLoad tells OnClosed whether to leave the display to the loaded game or to restore the
 * old one.
 */
#include "ui/menus/load_menu.h"

#include "ui/layer/sys_menu_manager.h"
#include "ui/ui_window.h"

namespace {
constexpr int LOAD_SLOTS = 60;
}

CLoadMenu::CLoadMenu(CUiWindow& window, CSysMenuManager& manager) : CSlotPanelMenu(window, manager, LOAD_SLOTS) {}

bool CLoadMenu::Open() {
    const bool opened = CSlotPanelMenu::Open();
    m_bGameLoaded = 0;
    return opened;
}

void CLoadMenu::OnYes() {
    PlaySe("TITLE01", true, -1);
    if (!DoLoad()) ReturnToList();
}

bool CLoadMenu::DoLoad() {
    if (m_nSelected < 0 || !m_window.LoadGame(m_nSelected)) return false;
    m_manager.NotifyGameLoaded();
    m_bGameLoaded = 1;
    m_manager.SetGameLoaded();
    m_nState = MENU_STATE_CLOSED;
    return true;
}

void CLoadMenu::OnClosed() {
    if (!m_bGameLoaded) {
        CSlotPanelMenu::OnClosed();
        return;
    }
    // The loaded game draws its own picture; the cursor and the right-click
    // setting are the loaded game's now.
    CopyLayer(BLIT_OPAQUE, LAYER_DISPLAY, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, LAYER_STAGE, 0, 0);
    m_nMode = MODE_CLOSED;
    m_bClosed = 1;
    // Goes past CSlotPanelMenu's version, which would fade the old game's picture back in.
    CSysMenu::OnClosed();
}
