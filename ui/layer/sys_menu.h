#pragma once
// The base of every interface layer (the menus and the message windows' button
// bar): its states, up to 64 buttons found through an 800x600 hit map, the
// highlighted, focused and Enter-held buttons, keyboard navigation along a
// neighbour table, and the dirty rectangle shown by Flush. Subclasses override
// the per-state, input and drawing operations.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/rect.h"

class CUiWindow;

constexpr int MENU_BUTTON_COUNT = 64;
constexpr int MENU_NO_BUTTON = 255;
constexpr int HIT_MAP_WIDTH = 800;
constexpr int HIT_MAP_HEIGHT = 600;
constexpr int MENU_RESOURCE_NAMES = 32;
// The menus' sound slots 35 to 40; the first plays the one-off effects.
constexpr int MENU_SOUND_FIRST_SLOT = 35;
constexpr int MENU_SOUND_SLOTS = 6;

enum : int32_t {
    MENU_STATE_IDLE = 0,
    MENU_STATE_OPENING = 2,
    MENU_STATE_RUNNING = 3,
    MENU_STATE_SUSPENDED = 4,  // suspended under another menu, or closing
    MENU_STATE_CLOSED = 5,
};

// The arrow-key neighbours of one button: first choices, then the second
// choices taken when a first choice (or a further step) is disabled.
struct MenuNavEntry {
    uint8_t up = 0, down = 0, left = 0, right = 0;
    uint8_t up2 = 0, down2 = 0, left2 = 0, right2 = 0;
};

// One button number per stage pixel, row by row; 255 where no button is.
using HitMap = std::vector<uint8_t>;

class CSysMenu {
public:
    explicit CSysMenu(CUiWindow& window);
    virtual ~CSysMenu();
    CSysMenu(const CSysMenu&) = delete;
    CSysMenu& operator=(const CSysMenu&) = delete;

    virtual void Reset();
    virtual void Start() { Open(); }
    virtual bool Open();
    // One pass; false once the layer is finished.
    virtual bool Update(uint32_t now, Point point);
    virtual bool OnGameLoaded() { return true; }
    virtual void OnOpening();
    virtual void OnRunning() {}
    virtual void OnClosing() {}
    virtual void OnClosed() { Reset(); }
    virtual bool Flush();
    virtual bool ResetHover(Point point);
    virtual int HitTest(Point point);
    virtual void KeyNavigate(int key);
    // 255 for a button the subclass has disabled.
    virtual int MapHit(int button) { return button; }

    virtual void OnLButtonDown(unsigned flags, Point point);
    virtual void OnLButtonUp(unsigned flags, Point point);
    virtual void OnRButtonDown(unsigned flags, Point point);
    virtual void OnRButtonUp(unsigned, Point) {}
    virtual void OnMButtonDown(unsigned, Point) {}
    virtual void OnMButtonUp(unsigned, Point) {}
    // Answers whether something was redrawn.
    virtual bool OnMouseMove(unsigned flags, Point point);
    virtual void OnMouseWheel(unsigned, int, Point) {}

    virtual void OnKeyDown(int key);
    virtual void OnKeyUp(int key);
    virtual void OnEscKeyDown(int key);
    virtual void OnEscKeyUp(int key);
    virtual void OnUpKeyDown(int key);
    virtual void OnDownKeyDown(int key);
    virtual void OnLeftKeyDown(int key);
    virtual void OnRightKeyDown(int key);
    virtual void OnEnterKeyDown(int key);
    virtual void OnEnterKeyUp(int key);
    virtual void OnPageUpKeyDown(int) {}
    virtual void OnPageUpKeyUp(int) {}
    virtual void OnPageDownKeyDown(int) {}
    virtual void OnPageDownKeyUp(int) {}
    virtual void OnF4KeyUp(int) {}
    virtual void OnTabKeyDown(int) {}
    virtual void OnCtrlKeyDown(int) {}
    virtual void OnHomeKeyDown(int) {}
    virtual void OnEndKeyDown(int) {}
    virtual void OnUpKeyUp(int) {}
    virtual void OnDownKeyUp(int) {}
    virtual void OnLeftKeyUp(int) {}
    virtual void OnRightKeyUp(int) {}
    virtual void OnTabKeyUp(int) {}
    virtual void OnCtrlKeyUp(int) {}
    virtual void OnHomeKeyUp(int) {}
    virtual void OnEndKeyUp(int) {}

    virtual void OnButton(int) {}
    virtual void DrawButtonNormal(int, bool) {}
    virtual void DrawButtonHover(int, bool) {}
    virtual void DrawButtonPressed(int, bool) {}

    void SetResourceName(int index, const char* name);
    const std::string& ResourceName(int index) const;
    bool SetHitMask(const char* name);
    // A hit map from an 8-bit mask image of the image set; null when none.
    static std::unique_ptr<HitMap> LoadHitMask(CUiWindow& window, const char* name);
    void ClearHitMap();
    bool SetNavEntry(int button, int up, int down, int left, int right, int up2, int down2, int left2, int right2);
    void SetInitialFocus(int button) { m_nInitialFocus = button; }
    void AddDirtyRect(int left, int top, int right, int bottom);
    void SetNormalCursor(int id);
    void SetRightClickMenu(bool on);

    // Sounds: with skip set and effects muted nothing plays (true); volume -1
    // is the player's effect level.
    bool PlaySe(const char* name, bool skip, int volume);
    // Slot 35 + k keeps its sound loaded between calls with the same name.
    bool PlayMenuSound(int k, const char* name, bool skip, int volume);
    void FreeMenuSound(int k);

    bool IsActive() const { return m_bActive != 0; }
    int32_t State() const { return m_nState; }
    bool IsClosed() const { return m_bClosed != 0; }

    int32_t m_nVariant = 0;  // written by the menu manager before the layer opens

protected:
    bool AcceptsInput() const {
        return m_bActive && (m_nState == MENU_STATE_RUNNING || m_nState == MENU_STATE_SUSPENDED);
    }

    CUiWindow& m_window;
    uint8_t m_bActive = 0;
    int32_t m_nState = MENU_STATE_IDLE;
    int32_t m_nHover = MENU_NO_BUTTON;
    int32_t m_nFocus = MENU_NO_BUTTON;
    int32_t m_nKeyButton = MENU_NO_BUTTON;
    int32_t m_nLastButton = MENU_NO_BUTTON;
    Point m_ptLast;
    uint32_t m_dwNow = 0;
    std::unique_ptr<HitMap> m_pHitMap;
    MenuNavEntry m_Nav[MENU_BUTTON_COUNT] = {};
    int32_t m_nInitialFocus = 0;
    uint8_t m_bLButtonLatched = 0;
    uint8_t m_bRButtonLatched = 0;
    uint8_t m_bKeyDown = 0;
    Rect m_rcDirty{HIT_MAP_WIDTH, HIT_MAP_HEIGHT, 0, 0};
    uint8_t m_bDirty = 0;
    uint8_t m_bClosed = 1;
    int32_t m_nSavedCursor = 0;
    uint8_t m_bSavedRightClick = 0;
    int32_t m_nLookOffset[4] = {};
    std::string m_pszResName[MENU_RESOURCE_NAMES];
    std::string m_szSoundName[MENU_SOUND_SLOTS];
};
