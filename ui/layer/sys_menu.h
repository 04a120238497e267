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
#include "ui/layer/layer_records.h"

class CSurface;
class CUiWindow;

constexpr int MENU_BUTTON_COUNT = 64;
constexpr int MENU_NO_BUTTON = 255;
constexpr int HIT_MAP_WIDTH = 800;
constexpr int HIT_MAP_HEIGHT = 600;
constexpr int MENU_RESOURCE_NAMES = 32;
// The menus' sound slots 35 to 40; the first plays the one-off effects.
constexpr int MENU_SOUND_FIRST_SLOT = 35;
constexpr int MENU_SOUND_SLOTS = 6;
// A layer's Update has nothing to do until an event comes.
constexpr uint32_t MENU_WAIT_FOR_EVENTS = UINT32_MAX;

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
    // Milliseconds until Update has something to do without an event, at
    // least 1; MENU_WAIT_FOR_EVENTS while only the player can move the layer.
    virtual uint32_t UpdateWaitMs(uint32_t now) const;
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
    // A voice file of the voice set in slot 40; ".ogg" when the name has none.
    bool PlayVoiceFile(const char* name, bool skip, int volume);
    // One of the numbered samples "name1".."nameN" (N the voice-test count), or the name itself.
    bool PlayVoiceSample(const char* baseName, bool skip, int volume);
    void SetSeVolume(int level);
    void SetBgmVolume(int level);
    void SetVoiceVolume(int level);
    void MuteSe(bool on);
    void MuteBgm(bool on);
    void MuteVoice(bool on);

    // Image layers 0 to 31; every operation answers false for another number.
    bool CreateLayer(int layer, int width, int height);
    bool LoadLayerImage(int layer, const char* name);
    // kind 0 to 11: the background picture, the thumbnail strip, a new
    // snapshot, message window 0's frame or stage slots 0 to 7.
    bool BindStageSurface(int layer, int kind);
    bool SetLayer(int layer, CSurface* surface);
    bool FillLayer(int layer, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha);
    // What is drawn into a screen layer is on screen and grows the dirty rectangle.
    bool IsScreenLayer(int layer) const;
    CSurface* GetLayer(int layer) const;
    int32_t LayerKind(int layer) const;

    // Copies between layers, opaque (0) or transparent (1).
    bool CopyLayer(int mode, int source, int sx, int sy, int width, int height, int dest, int dx, int dy);
    bool DrawBlitRec(int dest, const LayerBlitRec* rec);
    bool DrawBlitRecAt(const LayerBlitRec* rec, int dest, int x, int y);
    bool DrawBlitRecPt(int mode, int source, const Point* sourcePoint, const LayerSize* size, int dest, int x, int y);
    // The record of sprite cell number cell of a layer's image (layers 1 to 31).
    void GetCellRec(LayerBlitRec* rec, int layer, int cell) const;
    void GetCellRecMode(LayerBlitRec* rec, int mode, int layer, int cell) const;
    static void SetBlitRec(LayerBlitRec* rec, int mode, int source, int sx, int sy, int width, int height, int dx,
                           int dy);
    static void SetBlitRec(LayerBlitRec* rec, int mode, int source, int sx, int sy, const LayerSize& size,
                           const Point& dest);
    bool DrawCell(int dest, int mode, int source, int cell);
    // Always into the background picture.
    bool DrawLayerAt(const Point* point, const CSurface* surface, const Rect* rect, int mode, bool flush);
    bool StretchLayer(int source, int sx, int sy, int sw, int sh, int dest, int dx, int dy, int dw, int dh);

    // Button looks: composed once per opening into a row of a work layer.
    static bool SetButtonImages(ButtonImageRec* rec, int background, int image, int cell0, int cell1, int cell2,
                                int cell3);
    static bool SetButtonImagesEx(ButtonImageRec* rec, int background0, int image0, int cell0, int background1,
                                  int image1, int cell1, int background2, int image2, int cell2, int background3,
                                  int image3, int cell3);
    bool ComposeButtonImages(int work, ButtonImageRec* rec);

    // Timed moves of layer pictures, stepped by Update on the game clock.
    bool StartMover(int layer, const Rect* source, const LayerSize* size, const Point* start, const Point* end,
                    uint32_t duration, uint32_t delay);
    bool StartMove(int layer, int sx, int sy, int width, int height, int startX, int startY, int endX, int endY,
                   uint32_t duration, uint32_t delay);
    void AdvanceMovers();
    void FinishMovers();
    void StopMover(int index);
    int FindFreeMover() const;
    bool IsMoving() const { return m_bMoving != 0; }

    // Text into a layer; its rectangle joins the dirty one without making it
    // due, so it shows with the next flush that other drawing triggers.
    void DrawLayerText(int layer, int x, int y, const char* text, int size, uint32_t colour, bool smooth, bool bold);
    // Cross-fades a rectangle of a layer into the background picture at (dx, dy),
    // on screen as it goes, over the duration scaled by the effect speed.
    bool FadeInLayer(int layer, int sx, int sy, int width, int height, int dx, int dy, uint32_t duration, bool noSkip);

    // The first and second 80-byte text line of a save slot's info (-1: the
    // current ones); always ends in a zero.
    bool GetSlotLine1(int slot, char* text);
    bool GetSlotLine2(int slot, char* text);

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
    LayerSlot m_Layers[LAYER_COUNT];
    LayerMover m_Movers[MOVER_COUNT];
    uint8_t m_bMoving = 0;
    int32_t m_nAtlasWidth = 0;
    int32_t m_nAtlasHeight = 0;

private:
    bool InRange(int layer) const { return layer >= 0 && layer < LAYER_COUNT; }
    // Drops the slot's surface; a slot owns what it created, loaded or snapshotted.
    void EmptyLayer(int layer);
    bool GetSlotLine(int slot, int line, char* text);
};
