/*
 * Runs a five-button menu over a snapshot of the game, four of its buttons sliding in and out.
 * Open loads the pictures, OnOpening starts the slide in, and OnClosing, once the movers have
 * stopped, makes the menu either usable or closed. OnButton starts the slide out for the close
 * button, or opens another screen and closes at once. m_nSlidePhase links these steps: it tells
 * OnClosing which slide has ended, and blocks hits and button drawing during the slide out.
 */
#include "ui/menus/game_menu.h"

#include "graphics/msg_window_set_base.h"
#include "graphics/screen.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/look_atlas.h"
#include "ui/ui_window.h"

namespace {

enum : int { LAYER_DISPLAY = 0, LAYER_BUTTONS = 2, LAYER_GAME = 7, LAYER_LOOKS = 9 };
enum : int { RES_BUTTONS = 0, RES_MASK = 1 };
constexpr int BUTTONS = 5;
// The sliding buttons must keep the ids 0 to 3, as Slide counts through them.
constexpr int SLIDING = 4;  // save, load, configuration and backlog slide
constexpr int SLIDE_X = 640;
constexpr uint32_t SLIDE_MS = 150;
// Indexed by button id: load starts first at 33 ms and backlog last at 99, so the whole slide
// takes 99 + 150 = 249 ms.
const uint32_t SLIDE_DELAY[SLIDING] = {66, 33, 66, 99};
constexpr int LOOK_DISABLED = 3;
constexpr int MENU_CURSOR = 3;

}  // namespace

CGameMenu::CGameMenu(CUiWindow& window, CSysMenuManager& manager) : CSysMenu(window), m_manager(manager) {
    SetResourceName(RES_BUTTONS, "MENU.kkp");
    SetResourceName(RES_MASK, "menu_s.KKD");
}

bool CGameMenu::Open() {
    CSysMenu::Open();
    bool ok = BindStageSurface(LAYER_DISPLAY, LAYER_BACKGROUND) &&
              LoadLayerImage(LAYER_BUTTONS, ResourceName(RES_BUTTONS).c_str()) &&
              BindStageSurface(LAYER_GAME, LAYER_SNAPSHOT) && SetHitMask(ResourceName(RES_MASK).c_str());
    for (int b = 0; ok && b < BUTTONS; ++b) {
        // The buttons form a ring: from save (0) the previous is (0 + 4) % 5 = 4, close, and from
        // close the next is save.
        const int next = (b + 1) % BUTTONS, previous = (b + BUTTONS - 1) % BUTTONS;
        SetNavEntry(b, previous, next, previous, next, previous, next, previous, next);
        m_buttons[b] = ButtonImageRec{};
        // Each button has four cells, for normal, hover, pressed and disabled: load (1) uses 5 to
        // 8.
        ok = SetButtonImages(&m_buttons[b], LAYER_DISPLAY, LAYER_BUTTONS, 1 + 4 * b, 2 + 4 * b, 3 + 4 * b, 4 + 4 * b);
    }
    if (ok) {
        const LayerSize looks = LookAtlasSize(GetLayer(LAYER_BUTTONS), m_buttons, BUTTONS);
        ok = CreateLayer(LAYER_LOOKS, looks.width, looks.height);
    }
    if (!ok) {
        Reset();
        return false;
    }
    SetInitialFocus(BUTTON_SAVE);
    m_nSlidePhase = SLIDE_NONE;
    return true;
}

// Asked anew at each draw and hit, so a button follows the present state of the game.
// Configuration and close are never disabled.
bool CGameMenu::IsDisabled(int button) const {
    switch (button) {
    case BUTTON_SAVE: return !m_window.IsQuickSaveEnabled();
    case BUTTON_LOAD: return !m_window.IsQuickLoadEnabled();
    // Without a backlog screen or a log to show there is nothing to open.
    case BUTTON_BACKLOG: return !m_manager.Menu(MENU_BACKLOG) || !HasBacklog();
    default: return false;
    }
}

bool CGameMenu::HasBacklog() const {
    CScreen* stage = m_window.Stage();
    CMsgWindowSetBase* windows = stage ? stage->MsgWindows() : nullptr;
    // With no stage or no message windows there is simply no log.
    return windows && windows->HasBacklog();
}

int CGameMenu::MapHit(int button) {
    // While the buttons slide out nothing can be hit, so a choice cannot interrupt the closing.
    if (m_nSlidePhase == SLIDE_OUT || button < 0 || button >= BUTTONS || IsDisabled(button)) return MENU_NO_BUTTON;
    return button;
}

void CGameMenu::Slide(bool in) {
    for (int b = 0; b < SLIDING; ++b) {
        LayerBlitRec cell;
        // A disabled button slides in its disabled look, the fourth of its cells. For load that is
        // cell 8 instead of 5.
        GetCellRec(&cell, LAYER_BUTTONS, IsDisabled(b) ? 4 + 4 * b : 1 + 4 * b);
        // Only x changes: from 640 to the cell's own place on the way in, and the reverse on the
        // way out.
        const int fromX = in ? SLIDE_X : cell.dx, toX = in ? cell.dx : SLIDE_X;
        StartMove(LAYER_BUTTONS, cell.sx, cell.sy, cell.width, cell.height, fromX, cell.dy, toX, cell.dy, SLIDE_MS,
                  SLIDE_DELAY[b]);
    }
}

void CGameMenu::OnOpening() {
    // The full snapshot of the game, which OnButton later draws to wipe the menu off.
    SetBlitRec(&m_game, BLIT_OPAQUE, LAYER_GAME, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, 0, 0);
    for (auto& button : m_buttons)
        if (!ComposeButtonImages(LAYER_LOOKS, &button)) {
            Reset();
            return;
        }
    m_nSlidePhase = SLIDE_IN;
    // Close does not slide, so it is drawn in place at once.
    DrawBlitRec(LAYER_DISPLAY, &m_buttons[BUTTON_CLOSE].result[0]);
    Slide(true);
    SetNormalCursor(MENU_CURSOR);
    SetRightClickMenu(false);
    Flush();
    CSysMenu::OnOpening();
    m_bClosed = 0;
    m_nState = MENU_STATE_SUSPENDED;
}

void CGameMenu::OnClosing() {
    // Nothing is decided until the movers have stopped.
    if (IsMoving()) return;
    if (m_nSlidePhase == SLIDE_IN) {
        m_nState = MENU_STATE_RUNNING;
        // Pointer moves were ignored during the slide, so a button already under the pointer gets
        // its highlight here, without the sound.
        m_nHover = HitTest(m_ptLast);
        if (m_nHover != MENU_NO_BUTTON) DrawButtonHover(m_nHover, false);
    } else {
        m_nState = MENU_STATE_CLOSED;
    }
    Flush();
}

void CGameMenu::OnButton(int button) {
    // Besides refusing a disabled save, this keeps the index into screens[] in range.
    if (button < 0 || button >= BUTTONS || (button == BUTTON_SAVE && IsDisabled(button))) return;
    PlaySe("TITLE01", true, -1);
    // Wipes all five buttons first, so that the slide out or the next screen starts from the bare
    // game picture.
    DrawBlitRec(LAYER_DISPLAY, &m_game);
    if (button == BUTTON_CLOSE) {
        Slide(false);
        m_nSlidePhase = SLIDE_OUT;
        m_nState = MENU_STATE_SUSPENDED;
        return;
    }
    // In the order of the button ids. Close has already returned above.
    const int screens[] = {MENU_SAVE, MENU_LOAD, MENU_CONFIG, MENU_BACKLOG};
    m_manager.Open(screens[button]);
    m_nState = MENU_STATE_CLOSED;
}

void CGameMenu::OnLButtonDown(unsigned flags, Point point) {
    // A press cuts the slide short and is then handled as usual.
    if (IsMoving()) FinishMovers();
    CSysMenu::OnLButtonDown(flags, point);
}

bool CGameMenu::OnMouseMove(unsigned flags, Point point) {
    if (IsMoving()) return false;
    return CSysMenu::OnMouseMove(flags, point);
}

void CGameMenu::OnRButtonDown(unsigned flags, Point point) {
    if (!AcceptsInput() || m_bLButtonLatched || m_bKeyDown) return;
    // During a slide a right click only finishes it, and otherwise it acts as the close button.
    // Esc does the same.
    if (IsMoving()) {
        FinishMovers();
        CSysMenu::OnRButtonDown(flags, point);
    } else {
        OnButton(BUTTON_CLOSE);
    }
}

void CGameMenu::OnEscKeyDown(int key) {
    if (IsMoving()) {
        FinishMovers();
        CSysMenu::OnEscKeyDown(key);
    } else {
        OnButton(BUTTON_CLOSE);
    }
}

void CGameMenu::OnClosed() {
    // Puts back the cursor and the right-click setting that OnOpening changed.
    SetNormalCursor(m_nSavedCursor);
    SetRightClickMenu(m_bSavedRightClick != 0);
    m_nSlidePhase = SLIDE_NONE;
    m_bClosed = 1;
    CSysMenu::OnClosed();
}

void CGameMenu::DrawLook(int button, int look, bool flush) {
    // Drawing during the slide out would put a button back on the wiped picture.
    if (m_nSlidePhase == SLIDE_OUT || button < 0 || button >= BUTTONS) return;
    // The disabled look wins over the one asked for, so hovering or pressing does not light up a
    // disabled button.
    DrawBlitRec(LAYER_DISPLAY, &m_buttons[button].result[IsDisabled(button) ? LOOK_DISABLED : look]);
    if (flush) Flush();
}

void CGameMenu::DrawButtonNormal(int button, bool flush) { DrawLook(button, 0, flush); }

void CGameMenu::DrawButtonHover(int button, bool flush) {
    DrawLook(button, 1, flush);
    if (flush && m_nSlidePhase != SLIDE_OUT && button >= 0 && button < BUTTONS) PlaySe("TITLE03", true, -1);
}

void CGameMenu::DrawButtonPressed(int button, bool flush) { DrawLook(button, 2, flush); }
