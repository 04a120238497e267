// The layer's mouse, key and arrow-navigation handling.
#include "core/virtual_keys.h"
#include "ui/layer/sys_menu.h"

namespace {

// MENU_NO_BUTTON (255) fails this test, so it is kept from indexing m_Nav.
bool IsButton(int b) { return b >= 0 && b < MENU_BUTTON_COUNT; }

// The first- or second-choice neighbour for an arrow key; another key stays put.
int Neighbour(const MenuNavEntry& e, int key, bool second, int self) {
    switch (key) {
    case VK_UP: return second ? e.up2 : e.up;
    case VK_DOWN: return second ? e.down2 : e.down;
    case VK_LEFT: return second ? e.left2 : e.left;
    case VK_RIGHT: return second ? e.right2 : e.right;
    default: return self;
    }
}

}  // namespace

// A press is ignored while the right button or a key is held, so only one kind of input works the
// buttons at a time.
void CSysMenu::OnLButtonDown(unsigned, Point point) {
    if (!AcceptsInput() || m_bRButtonLatched || m_bKeyDown) return;
    const int b = HitTest(point);
    bool redrawn = false;
    // Focus and hover can be two different buttons, one from the keys and one from the mouse; both
    // lose their highlight before the new one is drawn.
    if (m_nFocus != MENU_NO_BUTTON) {
        DrawButtonNormal(m_nFocus, false);
        m_nFocus = MENU_NO_BUTTON;
        redrawn = true;
    }
    if (m_nHover != MENU_NO_BUTTON) {
        DrawButtonNormal(m_nHover, false);
        m_nHover = MENU_NO_BUTTON;
        redrawn = true;
    }
    if (b != MENU_NO_BUTTON) {
        // A button acts when it is pressed, not when it is released.
        DrawButtonPressed(b, true);
        // Puts the pressed look on screen before the action runs; the second flush shows what
        // OnButton drew.
        Flush();
        // Set before OnButton, so the action sees the new button and whatever it changes in these
        // fields stands.
        m_nLastButton = m_nHover = m_nFocus = b;
        OnButton(b);
        Flush();
    } else if (redrawn) {
        Flush();
    }
}

void CSysMenu::OnLButtonUp(unsigned, Point point) {
    if (!AcceptsInput() || m_bRButtonLatched || m_bKeyDown) return;
    const int b = HitTest(point);
    // When the pointer is still on the same button it is drawn normal and then highlighted, and
    // the single flush shows only the end result.
    if (m_nHover != MENU_NO_BUTTON) DrawButtonNormal(m_nHover, false);
    if (b != MENU_NO_BUTTON) DrawButtonHover(b, false);
    m_nHover = b;
    Flush();
}

// Only takes the highlights away; a right click's own action is left to overrides.
void CSysMenu::OnRButtonDown(unsigned, Point) {
    if (!AcceptsInput() || m_bLButtonLatched || m_bKeyDown) return;
    if (m_nHover != MENU_NO_BUTTON) DrawButtonNormal(m_nHover, false);
    if (m_nFocus != MENU_NO_BUTTON) DrawButtonNormal(m_nFocus, false);
    m_nHover = m_nFocus = MENU_NO_BUTTON;
    Flush();
}

bool CSysMenu::OnMouseMove(unsigned, Point point) {
    if (!AcceptsInput() || m_bRButtonLatched) return false;
    const int b = HitTest(point);
    if (point == m_ptLast) return false;
    bool redrawn = false;
    // After arrow keys the focus has no matching hover: with focus 3 and hover 255, button 3 goes
    // back to normal and is highlighted again below if the pointer is on it. After a click both
    // are equal, and staying on that button redraws nothing.
    if (m_nFocus != MENU_NO_BUTTON) {
        if (m_nFocus != m_nHover) {
            DrawButtonNormal(m_nFocus, false);
            redrawn = true;
        } else if (b != m_nFocus) {
            DrawButtonNormal(m_nFocus, false);
            m_nHover = MENU_NO_BUTTON;
            redrawn = true;
        }
        m_nFocus = MENU_NO_BUTTON;
    }
    if (b == MENU_NO_BUTTON && m_nHover != MENU_NO_BUTTON) {
        DrawButtonNormal(m_nHover, false);
        m_nHover = MENU_NO_BUTTON;
        redrawn = true;
    } else if (b != MENU_NO_BUTTON && b != m_nHover) {
        // Reached when the pointer passes straight from one button to another, with no empty pixel
        // seen between.
        if (m_nHover != MENU_NO_BUTTON) DrawButtonNormal(m_nHover, false);
        DrawButtonHover(b, true);
        m_nHover = b;
        redrawn = true;
    }
    if (redrawn) Flush();
    return redrawn;
}

void CSysMenu::OnKeyDown(int key) {
    if (!AcceptsInput() || m_bLButtonLatched || m_bRButtonLatched) return;
    switch (key) {
    case VK_TAB: OnTabKeyDown(key); break;
    case VK_RETURN:
        // A held Enter does not repeat.
        if (!m_bKeyDown) OnEnterKeyDown(key);
        break;
    case VK_CONTROL: OnCtrlKeyDown(key); break;
    case VK_ESCAPE: OnEscKeyDown(key); break;
    case VK_PRIOR: OnPageUpKeyDown(key); break;
    case VK_NEXT: OnPageDownKeyDown(key); break;
    case VK_END: OnEndKeyDown(key); break;
    case VK_HOME: OnHomeKeyDown(key); break;
    case VK_LEFT: OnLeftKeyDown(key); break;
    case VK_UP: OnUpKeyDown(key); break;
    case VK_RIGHT: OnRightKeyDown(key); break;
    case VK_DOWN: OnDownKeyDown(key); break;
    default: break;
    }
    // Set after the switch because the Enter case needs the earlier value. Keys without a case set
    // it too, so any held key blocks Enter and the mouse buttons, while arrows still repeat.
    m_bKeyDown = 1;
}

void CSysMenu::OnKeyUp(int key) {
    // The mouse latches are not tested here, so a key released during a mouse press still ends its
    // hold.
    if (!AcceptsInput()) return;
    switch (key) {
    case VK_TAB: OnTabKeyUp(key); break;
    case VK_RETURN: OnEnterKeyUp(key); break;
    case VK_CONTROL: OnCtrlKeyUp(key); break;
    case VK_ESCAPE: OnEscKeyUp(key); break;
    case VK_PRIOR: OnPageUpKeyUp(key); break;
    case VK_NEXT: OnPageDownKeyUp(key); break;
    case VK_END: OnEndKeyUp(key); break;
    case VK_HOME: OnHomeKeyUp(key); break;
    case VK_LEFT: OnLeftKeyUp(key); break;
    case VK_UP: OnUpKeyUp(key); break;
    case VK_RIGHT: OnRightKeyUp(key); break;
    case VK_DOWN: OnDownKeyUp(key); break;
    case VK_F4: OnF4KeyUp(key); break;
    default: break;
    }
    m_bKeyDown = 0;
}

void CSysMenu::OnEnterKeyDown(int) {
    // The keyboard's focus wins over the button under the mouse.
    const int chosen = m_nFocus != MENU_NO_BUTTON ? m_nFocus : m_nHover;
    // Stays set until the key is released; meanwhile the arrow keys do nothing. A disabled button
    // maps to 255 and is not pressed.
    m_nKeyButton = chosen == MENU_NO_BUTTON ? MENU_NO_BUTTON : MapHit(chosen);
    if (m_nKeyButton == MENU_NO_BUTTON) return;
    DrawButtonPressed(m_nKeyButton, true);
    OnButton(m_nKeyButton);
    // Follows OnButton, unlike in OnLButtonDown, so the action still finds the previously used
    // button here.
    m_nLastButton = m_nKeyButton;
    Flush();
}

void CSysMenu::OnEnterKeyUp(int) {
    if (m_nKeyButton == MENU_NO_BUTTON) return;
    if (m_nState == MENU_STATE_RUNNING) {
        // Asked again because the action may have disabled the button since Enter went down.
        if (MapHit(m_nKeyButton) != MENU_NO_BUTTON)
            DrawButtonHover(m_nKeyButton, false);
        else
            DrawButtonNormal(m_nKeyButton, false);
        Flush();
        // The focus stays here even if the button is now disabled, so the next arrow key still
        // starts from its neighbours.
        m_nFocus = m_nKeyButton;
    } else if (m_nState == MENU_STATE_SUSPENDED) {
        // A suspended layer redraws nothing and gives up its focus.
        m_nFocus = MENU_NO_BUTTON;
    }
    m_nKeyButton = MENU_NO_BUTTON;
}

void CSysMenu::OnEscKeyDown(int) {
    if (m_nHover != MENU_NO_BUTTON) DrawButtonNormal(m_nHover, false);
    if (m_nFocus != MENU_NO_BUTTON) DrawButtonNormal(m_nFocus, false);
    m_nHover = m_nFocus = MENU_NO_BUTTON;
    // Esc presses only the button Enter holds; with none held no button acts.
    if (m_nKeyButton != MENU_NO_BUTTON) {
        DrawButtonPressed(m_nKeyButton, true);
        OnButton(m_nKeyButton);
        m_nLastButton = m_nKeyButton;
    }
    Flush();
    m_bKeyDown = 1;
}

void CSysMenu::OnEscKeyUp(int) {
    // Forgets a button Enter still holds, so the later release of Enter does nothing.
    m_nKeyButton = MENU_NO_BUTTON;
    Flush();
    m_bKeyDown = 0;
}

void CSysMenu::OnUpKeyDown(int key) {
    // Moving on while Enter holds a button would shift the focus away from the one drawn pressed;
    // the other three arrows keep the same rule.
    if (m_nKeyButton == MENU_NO_BUTTON) KeyNavigate(key);
}

void CSysMenu::OnDownKeyDown(int key) {
    if (m_nKeyButton == MENU_NO_BUTTON) KeyNavigate(key);
}

void CSysMenu::OnLeftKeyDown(int key) {
    if (m_nKeyButton == MENU_NO_BUTTON) KeyNavigate(key);
}

void CSysMenu::OnRightKeyDown(int key) {
    if (m_nKeyButton == MENU_NO_BUTTON) KeyNavigate(key);
}

void CSysMenu::KeyNavigate(int key) {
    if (m_nFocus != MENU_NO_BUTTON) DrawButtonNormal(m_nFocus, false);
    // A button highlighted by the mouse becomes the starting point, ahead of the old focus.
    if (m_nHover != MENU_NO_BUTTON) {
        DrawButtonNormal(m_nHover, false);
        m_nFocus = m_nHover;
        m_nHover = MENU_NO_BUTTON;
    }
    const int start = m_nFocus;
    // With nothing highlighted, the first arrow key goes to the initial button itself, whatever
    // its direction.
    int c = IsButton(start) ? Neighbour(m_Nav[start], key, false, start) : m_nInitialFocus;
    // Disabled buttons are passed along their second choices; a number outside
    // the 64 buttons has no neighbours and ends the search.
    for (int step = 0; step < MENU_BUTTON_COUNT - 1 && IsButton(c); ++step) {
        if (MapHit(c) != MENU_NO_BUTTON) break;
        // From button 2 with down = 3, where 3 is disabled and its down2 is 4, the search settles
        // on 4. The step limit ends a ring of disabled buttons that never returns to the start.
        c = Neighbour(m_Nav[c], key, true, c);
        if (c == start) break;
    }
    // The loop can also end on a disabled button, by the step limit or back at the start, so the
    // result is mapped once more.
    const int n = IsButton(c) ? MapHit(c) : MENU_NO_BUTTON;
    // The flag is true only when the highlight really moved; coming back to the start just
    // restores the look taken away above.
    if (n != MENU_NO_BUTTON) DrawButtonHover(n, n != start);
    Flush();
    // With no usable button the focus becomes 255, and the next arrow key begins at the initial
    // button again.
    m_nFocus = n;
    m_nHover = MENU_NO_BUTTON;
}
