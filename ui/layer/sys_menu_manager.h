#pragma once
// The system menus: one opened at a time over a frozen picture of the game, a
// stack of the open ones (a menu may open another over itself), the top one
// run once per pass and given the mouse and keys, and the game repainted
// whole when the last one has closed.
#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/rect.h"
#include "ui/layer/sys_menu.h"

class CSurface;
class CUiWindow;

enum : int {
    MENU_CONFIG = 0,
    MENU_SAVE = 1,
    MENU_LOAD = 2,
    MENU_CONFIRM = 3,
    MENU_GAME = 4,
    MENU_BACKLOG = 5,
    MENU_TITLE = 6,
    MENU_SLOTS = 8,  // the last slot stays empty
};

class CSysMenuManager {
public:
    explicit CSysMenuManager(CUiWindow& window);
    ~CSysMenuManager();
    CSysMenuManager(const CSysMenuManager&) = delete;
    CSysMenuManager& operator=(const CSysMenuManager&) = delete;

    // Makes the menus and the thumbnail strip; false when one could not be made.
    bool Create();

    // Puts the menu of an index in place; the manager owns it.
    void SetMenu(int index, std::unique_ptr<CSysMenu> menu);
    CSysMenu* Menu(int index) const;
    // The window the menus are made over.
    CUiWindow& Window() const { return m_window; }

    // One pass: true while a menu runs.
    bool Update(uint32_t now);
    // While a menu is open: milliseconds until the next Update has something to
    // do without an event (CSysMenu::UpdateWaitMs of the menu on top).
    uint32_t UpdateWaitMs(uint32_t now) const;

    // Opens a menu and puts it on top; false, with nothing pushed, for a
    // missing menu, one already open, a full stack or no background picture.
    bool Open(int index);
    bool OpenConfig() { return Open(MENU_CONFIG); }
    bool OpenSave() { return Open(MENU_SAVE); }
    bool OpenLoad() { return Open(MENU_LOAD); }
    bool OpenGameMenu() { return Open(MENU_GAME); }
    bool OpenBacklog() { return Open(MENU_BACKLOG); }
    // The confirmation in the mode set before: the answer (1 yes, 0 no) goes
    // to the callback when it closes; false, and no answer, when it cannot open.
    bool OpenConfirm(const char* text, std::function<void(int)> callback);
    // The title screen, whose result goes into the scenario variable.
    bool OpenTitle(int variable);

    bool IsAnyOpen() const;
    bool IsOpen(int index) const;
    bool IsMenuClosed(int index) const;
    int StackDepth() const { return m_nTop + 1; }
    // A game was loaded from the load screen since the first menu opened.
    bool IsGameLoaded() const { return m_bGameLoaded != 0; }
    void SetGameLoaded() { m_bGameLoaded = 1; }

    // Stops at the first menu that answers false.
    bool NotifyGameLoaded();
    void SetMode(int index, int32_t value);
    void SetResourceName(int index, int slot, const char* name);
    void ResetMenu(int index);

    // The picture the menus draw into and the main window shows while one is open.
    CSurface* Background() const { return m_pBackground.get(); }
    // The 60 save-slot thumbnails of 112x84, one below the other.
    CSurface* ThumbnailStrip() const { return m_pThumbnails.get(); }
    bool TakeSnapshot();
    // Copies a rectangle of the background picture to the same place of the target.
    bool DrawBackground(CSurface& target, const Rect& rect) const;
    // A one-off menu sound, through the configuration menu; false without it.
    bool PlaySe(const char* name, bool skip, int volume);

    void OnLButtonDown(unsigned flags, Point point);
    void OnLButtonUp(unsigned flags, Point point);
    void OnRButtonDown(unsigned flags, Point point);
    void OnRButtonUp(unsigned flags, Point point);
    void OnMButtonDown(unsigned flags, Point point);
    void OnMButtonUp(unsigned flags, Point point);
    void OnMouseMove(unsigned flags, Point point);
    void OnMouseWheel(unsigned flags, int delta, Point point);
    void OnKeyDown(int key);
    void OnKeyUp(int key);

private:
    CSysMenu* Top() const;
    // Whether the menu may open now: not open, room on the stack, and a picture to draw into.
    bool CanOpen(CSysMenu& menu);
    bool UpdateTop(uint32_t now);
    void FreeStoppedSounds();
    void OnLastMenuClosed();

    CUiWindow& m_window;
    std::unique_ptr<CSysMenu> m_pMenus[MENU_SLOTS];
    int32_t m_nStack[MENU_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_nTop = -1;
    uint8_t m_bSoundPlaying[MENU_SOUND_SLOTS] = {};
    std::unique_ptr<CSurface> m_pBackground;
    std::unique_ptr<CSurface> m_pThumbnails;
    Point m_ptCursor;
    uint8_t m_bInUpdate = 0;
    uint8_t m_bGameLoaded = 0;
};
