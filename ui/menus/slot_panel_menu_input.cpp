// The save and load screens' buttons, pages, keys, wheel and confirmation.
#include "core/virtual_keys.h"
#include "graphics/surface.h"
#include "ui/menus/slot_panel_menu.h"

namespace {
constexpr int SCREEN_W = HIT_MAP_WIDTH, SCREEN_H = HIT_MAP_HEIGHT;
constexpr int THUMB_W = 112, THUMB_H = 84;
constexpr int CELL_FRAME = 27;
constexpr uint32_t STEP_FADE_MS = 200;
const char* const LIST_MASK = "sl_mask.KKD";
const char* const CONFIRM_MASK = "slk_mask.KKD";
}  // namespace

// The mode decides which buttons count: only yes and no while the confirmation is up, only slots,
// pages and back on the list; a press that does not fit is dropped.
void CSlotPanelMenu::OnButton(int button) {
    if (m_nMode == MODE_CONFIRM) {
        if (button == BUTTON_YES) {
            OnYes();
        } else if (button == BUTTON_NO) {
            PlaySe("TITLE02", true, -1);
            ReturnToList();
        }
        return;
    }
    if (m_nMode != MODE_LIST) return;
    if (button >= 0 && button < SLOTS_PER_PAGE) {
        // MapHit is asked once more, so an empty slot on the load screen stays shut however the
        // press got here.
        if (MapHit(button) != MENU_NO_BUTTON) ChooseSlot(button);
    } else if (IsPageButton(button)) {
        ChoosePage(button);
    } else if (button == BUTTON_BACK) {
        PlaySe("TITLE02", true, -1);
        m_nState = MENU_STATE_CLOSED;
    }
}

void CSlotPanelMenu::ChoosePage(int button) {
    const int page = PageOfButton(button);
    if (page == m_nPage) return;
    // Set before the two builders, which read it; BuildPanels overwrites the old page's panels in
    // the work layer.
    m_nPage = page;
    BuildPanels();
    ComposePage(LAYER_NEXT);
    PlaySe("TITLE01", true, -1);
    FadeInLayer(LAYER_NEXT, 0, 0, SCREEN_W, SCREEN_H, 0, 0, STEP_FADE_MS, false);
}

void CSlotPanelMenu::ChooseSlot(int position) {
    PlaySe("TITLE01", true, -1);
    m_nSelected = m_nPage * SLOTS_PER_PAGE + position;
    const bool used = IsUsed(m_nSelected);
    // LAYER_BEFORE keeps the list as it looks now for ReturnToList; a save patches it through
    // RefreshPanel while the confirmation still covers it.
    CopyLayer(BLIT_OPAQUE, LAYER_DISPLAY, 0, 0, SCREEN_W, SCREEN_H, LAYER_BEFORE, 0, 0);
    CopyLayer(BLIT_OPAQUE, LAYER_DISPLAY, 0, 0, SCREEN_W, SCREEN_H, LAYER_NEXT, 0, 0);
    const int dialog = DialogLayer(m_nSelected);
    if (const CSurface* image = GetLayer(dialog))
        CopyLayer(BLIT_TRANSPARENT, dialog, 0, 0, image->Width(), image->Height(), LAYER_NEXT, 0, 0);
    // An empty slot shows the preview and the texts for now (slot -1), at the same place where a
    // used one shows its own.
    if (used)
        CopyLayer(BLIT_OPAQUE, LAYER_THUMBS, 0, THUMB_H * m_nSelected, THUMB_W, THUMB_H, LAYER_NEXT, 222, 202);
    else
        DrawBlitRec(LAYER_NEXT, &m_recPreview);
    DrawSlotTexts(LAYER_NEXT, used ? m_nSelected : -1, 444, 202, 372, 224);
    DrawBlitRec(LAYER_NEXT, &m_Looks[BUTTON_YES][1]);
    DrawBlitRec(LAYER_NEXT, &m_Looks[BUTTON_NO][0]);
    FadeInLayer(LAYER_NEXT, 0, 0, SCREEN_W, SCREEN_H, 0, 0, STEP_FADE_MS, false);
    SetHitMask(CONFIRM_MASK);
    // These numbers belong to the list and its mask; kept, they would point at buttons the
    // confirmation does not show. The focus goes to yes, which was drawn above in its hover look
    // to match.
    m_nHover = m_nLastButton = m_nKeyButton = MENU_NO_BUTTON;
    m_nFocus = BUTTON_YES;
    m_nMode = MODE_CONFIRM;
}

void CSlotPanelMenu::ReturnToList() {
    FadeInLayer(LAYER_BEFORE, 0, 0, SCREEN_W, SCREEN_H, 0, 0, STEP_FADE_MS, false);
    // Mask and mode have to be the list's again before the pointer is tested, or the hit would be
    // read as yes or no.
    SetHitMask(LIST_MASK);
    m_nMode = MODE_LIST;
    m_nHover = HitTest(m_ptLast);
    // The kept picture can still show the chosen slot framed, so it is drawn normal before the
    // button under the pointer is lit.
    if (m_nSelected >= 0) DrawButtonNormal(m_nSelected % SLOTS_PER_PAGE, false);
    if (m_nHover != MENU_NO_BUTTON) DrawButtonHover(m_nHover, false);
    m_nFocus = m_nKeyButton = MENU_NO_BUTTON;
    Flush();
}

void CSlotPanelMenu::RefreshPanel(int slot) {
    DrawSlot(slot);
    const LayerBlitRec panel = PanelRec(slot % SLOTS_PER_PAGE);
    DrawBlitRec(LAYER_BEFORE, &panel);
}

void CSlotPanelMenu::OnRButtonDown(unsigned flags, Point point) {
    // A right click during a held left button or key is refused, so two presses cannot overlap.
    if (!AcceptsInput() || m_bLButtonLatched || m_bKeyDown) return;
    CSysMenu::OnRButtonDown(flags, point);
    if (m_nMode == MODE_CONFIRM) {
        DrawButtonPressed(BUTTON_NO, false);
        OnButton(BUTTON_NO);
    } else if (m_nMode == MODE_LIST) {
        DrawButtonPressed(BUTTON_BACK, false);
        OnButton(BUTTON_BACK);
        m_nLastButton = BUTTON_BACK;
    }
    Flush();
}

void CSlotPanelMenu::OnEscKeyDown(int key) {
    if (m_nMode == MODE_CONFIRM) m_nKeyButton = BUTTON_NO;
    else if (m_nMode == MODE_LIST) m_nKeyButton = BUTTON_BACK;
    CSysMenu::OnEscKeyDown(key);
}

void CSlotPanelMenu::OnPageUpKeyDown(int) {
    if (m_nMode != MODE_LIST) return;
    // Only marks the page button; the page turns when the key is released, in OnPageUpKeyUp.
    m_nKeyButton = NextPageButton(-1);
    Flush();
}

void CSlotPanelMenu::OnPageDownKeyDown(int) {
    if (m_nMode != MODE_LIST) return;
    m_nKeyButton = NextPageButton(1);
    Flush();
}

void CSlotPanelMenu::OnPageUpKeyUp(int) {
    if (m_nMode != MODE_LIST || !IsPageButton(m_nKeyButton)) return;
    const int button = m_nKeyButton;
    DrawButtonNormal(button, false);
    OnButton(button);
    m_nHover = button;
    DrawButtonHover(button, false);
    m_nKeyButton = MENU_NO_BUTTON;
    m_nFocus = HitTest(m_ptLast);
    Flush();
}

void CSlotPanelMenu::OnPageDownKeyUp(int key) { OnPageUpKeyUp(key); }

void CSlotPanelMenu::OnMouseWheel(unsigned, int delta, Point point) {
    if (!AcceptsInput() || m_nMode != MODE_LIST || m_bLButtonLatched || m_bRButtonLatched || m_bKeyDown) return;
    // Only the low 16 bits count, as a signed number: 65416 becomes -120, a turn towards the
    // player and so the next page.
    const auto turn = int16_t(delta);
    if (turn == 0) return;
    // Towards the player is the next page.
    const int button = NextPageButton(turn < 0 ? 1 : -1);
    OnButton(button);
    m_nFocus = button;
    m_nHover = HitTest(point);
    if (m_nHover != MENU_NO_BUTTON) DrawButtonHover(m_nHover, false);
    Flush();
}

bool CSlotPanelMenu::DrawLook(int button, int look) {
    if (button >= 0 && button < SLOTS_PER_PAGE) {
        if (!AcceptsEmptySlots() && !IsUsed(m_nPage * SLOTS_PER_PAGE + button)) return false;
        // The plain panel is drawn first and wipes out an old frame. Slots have no third look:
        // hover and pressed both add the same frame.
        const LayerBlitRec panel = PanelRec(button);
        DrawBlitRec(LAYER_DISPLAY, &panel);
        if (look > 0) {
            LayerBlitRec frame;
            GetCellRec(&frame, LAYER_PARTS, CELL_FRAME);
            CopyLayer(BLIT_TRANSPARENT, LAYER_PARTS, frame.sx, frame.sy, frame.width, frame.height, LAYER_DISPLAY,
                      panel.dx, panel.dy);
        }
        return true;
    }
    // The shown page's button keeps the look ComposePage gave it.
    if (IsPageButton(button) && button == PageButton(m_nPage)) return false;
    if (IsPageButton(button) || button == BUTTON_BACK || button == BUTTON_YES || button == BUTTON_NO) {
        DrawBlitRec(LAYER_DISPLAY, &m_Looks[button][look]);
        return true;
    }
    return false;
}

void CSlotPanelMenu::DrawButtonNormal(int button, bool) { DrawLook(button, 0); }

void CSlotPanelMenu::DrawButtonHover(int button, bool sound) {
    // A button that draws nothing, such as the shown page's, makes no sound either.
    if (DrawLook(button, 1) && sound) PlaySe("TITLE03", true, -1);
}

void CSlotPanelMenu::DrawButtonPressed(int button, bool) { DrawLook(button, 2); }
