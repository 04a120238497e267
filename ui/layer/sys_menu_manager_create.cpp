// The menu manager's own menus: making them, the two that open with
// arguments, and the picture the main window paints while one is open.
#include "graphics/surface.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/backlog_menu.h"
#include "ui/menus/config_menu.h"
#include "ui/menus/confirm_menu.h"
#include "ui/menus/game_menu.h"
#include "ui/menus/load_menu.h"
#include "ui/menus/save_menu.h"
#include "ui/menus/title_menu.h"

namespace {
// 84 * 60 gives 5040 rows. Counting from 0, thumbnail n starts at row n * 84, so number 2 covers
// rows 168 to 251.
constexpr int THUMBNAIL_WIDTH = 112, THUMBNAIL_STRIP_HEIGHT = 84 * 60;
}

// The menus are put in place before the strip is made, so a false answer still leaves all seven of
// them set. The strip is stored only once it has been created and cleared to black.
bool CSysMenuManager::Create() {
    SetMenu(MENU_CONFIG, std::make_unique<CConfigMenu>(m_window));
    SetMenu(MENU_SAVE, std::make_unique<CSaveMenu>(m_window, *this));
    SetMenu(MENU_LOAD, std::make_unique<CLoadMenu>(m_window, *this));
    SetMenu(MENU_CONFIRM, std::make_unique<CConfirmMenu>(m_window, *this));
    SetMenu(MENU_GAME, std::make_unique<CGameMenu>(m_window, *this));
    SetMenu(MENU_BACKLOG, std::make_unique<CBacklogMenu>(m_window));
    SetMenu(MENU_TITLE, std::make_unique<CTitleMenu>(m_window, *this));
    auto strip = std::make_unique<CSurface>();
    if (!strip->Create32Bit(THUMBNAIL_WIDTH, THUMBNAIL_STRIP_HEIGHT, false)) return false;
    strip->Clear(0, 0, 0);
    m_pThumbnails = std::move(strip);
    return true;
}

bool CSysMenuManager::OpenConfirm(const char* text, std::function<void(int)> callback) {
    // The cast gives null for an empty slot as well as for a menu of another type, so one test
    // covers both.
    auto* menu = dynamic_cast<CConfirmMenu*>(Menu(MENU_CONFIRM));
    if (!menu || !CanOpen(*menu)) return false;
    menu->ResetHover(m_ptCursor);
    // Follows the same steps as Open, with the menu's own opening call taking the arguments. Any
    // change to the order or to the push in Open belongs here and in OpenTitle too.
    if (!menu->OpenConfirm(text, std::move(callback))) return false;
    m_nStack[++m_nTop] = MENU_CONFIRM;
    return true;
}

bool CSysMenuManager::OpenTitle(int variable) {
    auto* menu = dynamic_cast<CTitleMenu*>(Menu(MENU_TITLE));
    if (!menu || !CanOpen(*menu)) return false;
    menu->ResetHover(m_ptCursor);
    if (!menu->OpenTitle(variable)) return false;
    m_nStack[++m_nTop] = MENU_TITLE;
    return true;
}

// Empty and inverted rectangles are refused: one with left and right both 10 copies nothing and
// answers false. The target point is the rectangle's own corner, which keeps the picture in
// register with the screen.
bool CSysMenuManager::DrawBackground(CSurface& target, const Rect& rect) const {
    if (!m_pBackground || rect.right <= rect.left || rect.bottom <= rect.top) return false;
    target.CopyRect(Point{rect.left, rect.top}, *m_pBackground, rect);
    return true;
}
