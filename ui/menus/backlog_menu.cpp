#include "ui/menus/backlog_menu.h"

#include <algorithm>

#include "core/game_app.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "graphics/screen.h"
#include "sound/sound_device.h"
#include "sound/sound_slots.h"
#include "sound/sound_system.h"
#include "ui/message/msg_log.h"
#include "ui/message/msg_window_set.h"
#include "ui/ui_window.h"

namespace {

// GAME keeps the screen as it was before the menu, for the closing fade. PANEL keeps the empty
// panel already blended with that picture, the source for wiping an icon, arrow or thumb before
// its next look is drawn. PAGE is where the first page is composed out of sight, and TEXT collects
// the entries' text before it goes onto the target.
enum : int { LAYER_DISPLAY = 0, LAYER_PICTURE = 1, LAYER_PARTS = 2, LAYER_PAGE = 3, LAYER_PANEL = 4,
             LAYER_GAME = 6, LAYER_TEXT = 7 };
constexpr int SCREEN_W = HIT_MAP_WIDTH, SCREEN_H = HIT_MAP_HEIGHT;
// CELL_PANEL counts in the panel picture, the others in the parts picture. Thumb, arrows and icons
// have three cells in a row, normal, hover and pressed, so a look of 0 to 2 is added to the first:
// the newer arrow pressed is 7 + 2 = 9.
constexpr int CELL_PANEL = 1, CELL_THUMB = 1, CELL_OLDER = 4, CELL_NEWER = 7, CELL_ICONS = 10;
constexpr int CHARACTERS = 15;
// The five places start at y 28, 140, 252, 364 and 476, for the icon and the text alike.
constexpr int ICON_X = 52, TEXT_X = 144, PLACE_Y = 28, PLACE_STEP = 112, ICON_W = 80, ICON_H = 100;
// Both ends are positions of the thumb's top edge, so its picture reaches below 471 by its own
// height. TRACK is the 438 pixels of travel between them.
constexpr int THUMB_X = 728, THUMB_TOP = 33, THUMB_BOTTOM = 471, TRACK = THUMB_BOTTOM - THUMB_TOP;
constexpr int TEXT_BASE_HEIGHT = 20, TEXT_EXTRA_GAP = 6;
constexpr uint32_t TEXT_COLOUR = 0xFFFFFF, SHADOW_COLOUR = 0x640028;
constexpr int PAGE_STEP = 5;
constexpr int MENU_CURSOR = 3;
constexpr uint32_t FADE_MS = 200;
constexpr int LOOPING_SLOTS = 32;

// Null when there is no sound system or it has no device; callers test for it.
CSoundDevice* Device(CUiWindow& window) {
    CSoundSystem* sound = window.SoundSystem();
    return sound ? sound->GetDevice() : nullptr;
}

}  // namespace

CBacklogMenu::CBacklogMenu(CUiWindow& window) : CSysMenu(window) {}

// Null without a stage, or when the stage's windows are of another class. Callers then treat the
// log as empty.
CMsgWindowSet* CBacklogMenu::Log() {
    CScreen* stage = m_window.Stage();
    return stage ? dynamic_cast<CMsgWindowSet*>(stage->MsgWindows()) : nullptr;
}

bool CBacklogMenu::Open() {
    CMsgWindowSet* log = Log();
    // Built before the count is taken: m_nCount is set once here and bounds the entry indexes for
    // as long as the menu is open.
    if (log) log->BuildBacklogPages();
    m_nFirst = 0;
    m_nCount = log ? std::max(log->GetBacklogEntryCount(), 0) : 0;
    m_bBarPressed = m_bDragging = 0;
    CSysMenu::Open();
    // The chain stops at the first step that fails. The sounds are paused only after it has
    // succeeded, so the failing path has none to resume.
    const bool ok = BindStageSurface(LAYER_DISPLAY, LAYER_BACKGROUND) && LoadLayerImage(LAYER_PICTURE, "blog_b.kkp") &&
                    LoadLayerImage(LAYER_PARTS, "blog_p.kkp") && CreateLayer(LAYER_PAGE, SCREEN_W, SCREEN_H) &&
                    CreateLayer(LAYER_PANEL, SCREEN_W, SCREEN_H) && CreateLayer(LAYER_GAME, SCREEN_W, SCREEN_H) &&
                    CreateLayer(LAYER_TEXT, SCREEN_W, SCREEN_H) && SetHitMask("bl_s.KKD");
    if (!ok) {
        Reset();
        return false;
    }
    if (CSoundDevice* device = Device(m_window))
        for (int slot = 0; slot < LOOPING_SLOTS; ++slot) device->PauseLooping(slot);
    return true;
}

void CBacklogMenu::OnOpening() {
    // The screen must be saved before anything is drawn on it, because OnClosed fades back to this
    // copy.
    CopyLayer(BLIT_OPAQUE, LAYER_DISPLAY, 0, 0, SCREEN_W, SCREEN_H, LAYER_GAME, 0, 0);
    CopyLayer(BLIT_OPAQUE, LAYER_DISPLAY, 0, 0, SCREEN_W, SCREEN_H, LAYER_PAGE, 0, 0);
    LayerBlitRec panel;
    GetCellRec(&panel, LAYER_PICTURE, CELL_PANEL);
    CopyLayer(BLIT_TRANSPARENT, LAYER_PICTURE, panel.sx, panel.sy, panel.width, panel.height, LAYER_PAGE, panel.dx,
              panel.dy);
    // Taken while the page holds no text or icons yet, so the copy can serve as a clean background
    // for later redraws.
    CopyLayer(BLIT_OPAQUE, LAYER_PAGE, panel.dx, panel.dy, panel.width, panel.height, LAYER_PANEL, 0, 0);
    m_ptPanel = {panel.dx, panel.dy};
    SetBlitRec(&m_recPanel, BLIT_OPAQUE, LAYER_PANEL, 0, 0, panel.width, panel.height, panel.dx, panel.dy);
    // The panel picture lies at 0, 0 of its layer, wherever the panel stands.
    for (int k = 0; k < PLACES; ++k)
        SetBlitRec(&m_recFaceBox[k], BLIT_OPAQUE, LAYER_PANEL, ICON_X - m_ptPanel.x, PLACE_Y + PLACE_STEP * k - m_ptPanel.y,
                   ICON_W, ICON_H, ICON_X, PLACE_Y + PLACE_STEP * k);
    // The newest entry stands in the top place and the four below it stay empty until the player
    // scrolls back.
    m_nFirst = std::max(m_nCount - 1, 0);
    DrawPage(LAYER_PAGE, CELL_THUMB, 0, 0, nullptr);
    SetNormalCursor(MENU_CURSOR);
    SetRightClickMenu(false);
    m_bClosed = 0;
    FadeInLayer(LAYER_PAGE, 0, 0, SCREEN_W, SCREEN_H, 0, 0, FADE_MS, false);
    CSysMenu::OnOpening();
    m_nState = MENU_STATE_RUNNING;
}

void CBacklogMenu::DrawPart(int target, int cell, int x, int y) {
    LayerBlitRec part;
    GetCellRec(&part, LAYER_PARTS, cell);
    CopyLayer(BLIT_TRANSPARENT, LAYER_PARTS, part.sx, part.sy, part.width, part.height, target, x, y);
}

int CBacklogMenu::ThumbHeight() const {
    LayerBlitRec thumb;
    GetCellRec(&thumb, LAYER_PARTS, CELL_THUMB);
    return thumb.height;
}

// The remainder keeps the icon within the 15 sets: character 17 gets set 2. Without a log or a
// line the answer is set 0.
int CBacklogMenu::Character(int entry) {
    MsgLogLine line;
    CMsgWindowSet* log = Log();
    return log && log->GetBacklogLine(entry, line) ? line.nCharacter % CHARACTERS : 0;
}

// The one test that drawing, hit testing and the looks share, so an icon that is not shown cannot
// be hit either. An index past the end is allowed and gives false, which covers the empty places
// of a short page.
bool CBacklogMenu::EntryHasVoice(int entry) {
    CMsgWindowSet* log = Log();
    if (entry < 0 || entry >= m_nCount || !log || !Device(m_window) || !theApp.m_bVoiceAvailable) return false;
    char voice[MSG_LOG_VOICE_BYTES] = {};
    return log->GetBacklogVoice(entry, voice) && voice[0] != '\0';
}

// Repaints the whole page from the panel up, so nothing of the previous page has to be erased. It
// also records the thumb's new place in m_ptThumb, which clicks, drags and DrawLook rely on. The
// caller flushes.
void CBacklogMenu::DrawPage(int target, int thumbCell, int olderLook, int newerLook, const Point* drag) {
    // The last term cuts the page short near the end: with 12 entries and the first at 10, two are
    // drawn. An empty log gives 0.
    const int n = std::min({m_nCount, PLACES, m_nCount - m_nFirst});
    DrawBlitRec(target, &m_recPanel);
    // The text layer is reused from page to page, so the old text has to go first.
    FillLayer(LAYER_TEXT, 0, 0, 0, 0);
    CMsgWindowSet* log = Log();
    for (int k = 0; log && k < n; ++k) {
        Rect covered;
        log->DrawBacklogPage(m_nFirst + k, TEXT_X, PLACE_Y + PLACE_STEP * k, GetLayer(LAYER_TEXT), &covered,
                             TEXT_BASE_HEIGHT, TEXT_COLOUR, SHADOW_COLOUR, 0, TEXT_EXTRA_GAP);
    }
    CopyLayer(BLIT_TRANSPARENT, LAYER_TEXT, 0, 0, SCREEN_W, SCREEN_H, target, 0, 0);
    for (int k = 0; k < n; ++k) {
        if (!EntryHasVoice(m_nFirst + k)) continue;
        DrawBlitRec(target, &m_recFaceBox[k]);
        DrawPart(target, CELL_ICONS + 3 * Character(m_nFirst + k), ICON_X, PLACE_Y + PLACE_STEP * k);
    }
    // With one entry or none there is nothing to scroll, and the division below needs at least
    // two.
    if (m_nCount <= 1) return;
    for (const auto& [cell, look] : {std::pair{CELL_OLDER, olderLook}, std::pair{CELL_NEWER, newerLook}}) {
        LayerBlitRec button;
        GetCellRec(&button, LAYER_PARTS, cell + look);
        DrawPart(target, cell + look, button.dx, button.dy);
    }
    // A dragged thumb follows the pointer within the track; otherwise its place comes from
    // m_nFirst. With 11 entries and the first at 5 it stands at 33 + 5 * 438 / 10 = 252.
    const int y = drag && m_bDragging ? std::clamp(drag->y, THUMB_TOP, THUMB_BOTTOM)
                                      : THUMB_TOP + m_nFirst * TRACK / (m_nCount - 1);
    DrawPart(target, thumbCell, THUMB_X, y);
    m_ptThumb = {THUMB_X, y};
}

// Takes any index, so callers may step past either end. The inner max keeps the upper bound from
// falling below 0 when the log is empty.
void CBacklogMenu::Scroll(int first) {
    m_nFirst = std::clamp(first, 0, std::max(m_nCount - 1, 0));
    DrawPage(LAYER_DISPLAY, CELL_THUMB, 0, 0, nullptr);
    Flush();
}

// Turns a place without a voice, and the scroll controls of an empty log, into no button; other
// numbers pass unchanged.
int CBacklogMenu::MapHit(int button) {
    if (button >= 0 && button < PLACES) return EntryHasVoice(m_nFirst + button) ? button : MENU_NO_BUTTON;
    if (button >= BUTTON_OLDER && button <= BUTTON_NEWER) return m_nCount >= 1 ? button : MENU_NO_BUTTON;
    return button;
}

// The arrows are redrawn with look 2, since the page redraw would otherwise wipe the pressed look.
// The bar does nothing here because OnLButtonDown has already handled it.
void CBacklogMenu::OnButton(int button) {
    if (button == BUTTON_OLDER && m_nCount > 1) {
        m_nFirst = std::max(m_nFirst - 1, 0);
        DrawPage(LAYER_DISPLAY, CELL_THUMB, 2, 0, nullptr);
    } else if (button == BUTTON_NEWER && m_nCount > 1) {
        m_nFirst = std::min(m_nFirst + 1, m_nCount - 1);
        DrawPage(LAYER_DISPLAY, CELL_THUMB, 0, 2, nullptr);
    } else if (button >= 0 && button < PLACES) {
        char voice[MSG_LOG_VOICE_BYTES] = {};
        CMsgWindowSet* log = Log();
        if (log && log->GetBacklogVoice(m_nFirst + button, voice) && voice[0]) PlayVoiceFile(voice, false, -1);
    }
}

// Makes a key or wheel step look like a click: the pressed arrow, the moved page and the normal
// arrow are flushed one after the other. The focus is dropped at the end so that no button stays
// selected.
void CBacklogMenu::PressByKey(int button) {
    DrawButtonPressed(button, false);
    Flush();
    OnButton(button);
    Flush();
    DrawButtonNormal(button, false);
    Flush();
    m_nFocus = MENU_NO_BUTTON;
}

void CBacklogMenu::OnUpKeyDown(int) {
    if (m_nFirst != 0) PressByKey(BUTTON_OLDER);
}

// Going on past the newest entry leaves the menu. An empty log counts as being at the newest, so
// it closes at once.
void CBacklogMenu::OnDownKeyDown(int) {
    if (AtNewest()) Close();
    else PressByKey(BUTTON_NEWER);
}

void CBacklogMenu::OnPageUpKeyDown(int) { Scroll(m_nFirst - PAGE_STEP); }

void CBacklogMenu::OnPageDownKeyDown(int) {
    if (AtNewest()) Close();
    else Scroll(m_nFirst + PAGE_STEP);
}

void CBacklogMenu::OnHomeKeyUp(int) { Scroll(0); }

void CBacklogMenu::OnEndKeyUp(int) { Scroll(m_nCount - 1); }

void CBacklogMenu::OnMouseWheel(unsigned, int delta, Point) {
    if (!AcceptsInput() || m_bLButtonLatched || m_bRButtonLatched || m_bKeyDown) return;
    // The turn is the signed low 16 bits: 65416 becomes -120, a turn towards newer entries.
    const auto turn = int16_t(delta);
    if (turn < 0) {
        if (AtNewest()) {
            Close();
            return;
        }
        PressByKey(BUTTON_NEWER);
    } else if (turn > 0 && m_nFirst != 0) {
        PressByKey(BUTTON_OLDER);
    }
    // The page has moved under a resting pointer, so the button below it is looked up again and
    // given its hover look.
    m_nHover = HitTest(m_ptLast);
    DrawButtonHover(m_nHover, false);
    Flush();
}

// On the bar, a press above the thumb goes back five entries, one below it goes forward five, and
// one on it starts a drag. The bar is dealt with before the base class sees the press.
void CBacklogMenu::OnLButtonDown(unsigned flags, Point point) {
    if (!AcceptsInput() || m_bRButtonLatched || m_bKeyDown) return;
    if (HitTest(point) == BUTTON_BAR) {
        if (point.y < m_ptThumb.y) {
            m_nFirst = std::max(m_nFirst - PAGE_STEP, 0);
            m_bDragging = 0;
        } else if (point.y >= m_ptThumb.y + ThumbHeight()) {
            m_nFirst = std::min(m_nFirst + PAGE_STEP, std::max(m_nCount - 1, 0));
            m_bDragging = 0;
        } else {
            m_bDragging = 1;
            m_ptDragLast = point;
        }
        DrawPage(LAYER_DISPLAY, CELL_THUMB + 2, 0, 0, nullptr);
        // Set for a page step too, so that moving on with the button still held can turn into a
        // drag in OnMouseMove.
        m_bBarPressed = 1;
    } else {
        m_bBarPressed = 0;
    }
    CSysMenu::OnLButtonDown(flags, point);
    Flush();
}

// While the bar is held, the pointer moves the thumb and the thumb decides m_nFirst; in other
// cases the base class handles the move.
bool CBacklogMenu::OnMouseMove(unsigned flags, Point point) {
    if (!AcceptsInput() || m_bRButtonLatched) return false;
    const bool held = theInput && theInput->IsPressed(VK_LBUTTON);
    bool redrawn = false;
    if (held && m_bBarPressed) {
        if (m_bDragging) {
            // At either end the thumb lets go of a pointer that runs beyond the track, and the
            // branch below picks it up when the pointer returns.
            if ((m_nFirst <= 0 && point.y < THUMB_TOP) || (m_nFirst >= m_nCount - 1 && point.y > THUMB_BOTTOM))
                m_bDragging = 0;
        } else if (point.y >= THUMB_TOP && point.y <= THUMB_BOTTOM + ThumbHeight()) {
            // Anywhere along the thumb's whole run takes it up again.
            m_bDragging = 1;
        }
        if (m_bDragging) {
            m_ptThumb.y += point.y - m_ptDragLast.y;
            // The reverse of the sum in DrawPage: with 11 entries and the thumb at 252, t is 219
            // and the first entry 10 * 219 / 438 = 5. The full 438 gives exactly the newest.
            const int t = std::clamp(m_ptThumb.y - THUMB_TOP, 0, TRACK);
            m_nFirst = m_nCount > 1 ? (m_nCount - 1) * t / TRACK : 0;
            const Point drag = m_ptThumb;
            DrawPage(LAYER_DISPLAY, CELL_THUMB + 2, 0, 0, &drag);
            redrawn = Flush();
        }
    } else {
        redrawn = CSysMenu::OnMouseMove(flags, point);
        if (!held) m_bBarPressed = 0;
    }
    // Kept up to date even while no drag runs, so a thumb that is taken up again moves by the last
    // step and does not jump.
    m_ptDragLast = point;
    return redrawn;
}

void CBacklogMenu::OnRButtonDown(unsigned flags, Point point) {
    if (!AcceptsInput() || m_bLButtonLatched || m_bKeyDown) return;
    CSysMenu::OnRButtonDown(flags, point);
    Close();
}

void CBacklogMenu::OnEscKeyDown(int) { Close(); }

// Sets the state and nothing more; the restoring is left to OnClosed.
void CBacklogMenu::Close() {
    PlaySe("TITLE02", true, -1);
    m_nState = MENU_STATE_CLOSED;
}

// Draws one button on screen with look 0 normal, 1 hover or 2 pressed. The background is put back
// first, because the cells are transparent and the old look would show through. Icons sound on
// hover only, arrows on hover and press, the bar not at all.
void CBacklogMenu::DrawLook(int button, int look, bool sound) {
    if (button >= 0 && button < PLACES) {
        if (!EntryHasVoice(m_nFirst + button)) return;
        DrawBlitRec(LAYER_DISPLAY, &m_recFaceBox[button]);
        DrawPart(LAYER_DISPLAY, CELL_ICONS + look + 3 * Character(m_nFirst + button), ICON_X,
                 PLACE_Y + PLACE_STEP * button);
        if (sound && look == 1) PlaySe("TITLE03", true, -1);
        return;
    }
    if (m_nCount <= 1) return;
    if (button == BUTTON_OLDER || button == BUTTON_NEWER) {
        const int part = (button == BUTTON_OLDER ? CELL_OLDER : CELL_NEWER) + look;
        LayerBlitRec cell;
        GetCellRec(&cell, LAYER_PARTS, part);
        // The panel starts at 0, 0 of its layer, so screen positions are shifted by its corner:
        // with the panel at 30, 20, a cell at 700, 50 is read from 670, 30.
        CopyLayer(BLIT_OPAQUE, LAYER_PANEL, cell.dx - m_ptPanel.x, cell.dy - m_ptPanel.y, cell.width, cell.height,
                  LAYER_DISPLAY, cell.dx, cell.dy);
        DrawPart(LAYER_DISPLAY, part, cell.dx, cell.dy);
        if (sound && look > 0) PlaySe(look == 1 ? "TITLE03" : "TITLE01", true, -1);
    } else if (button == BUTTON_BAR) {
        LayerBlitRec cell;
        GetCellRec(&cell, LAYER_PARTS, CELL_THUMB + look);
        CopyLayer(BLIT_OPAQUE, LAYER_PANEL, THUMB_X - m_ptPanel.x, m_ptThumb.y - m_ptPanel.y, cell.width, cell.height,
                  LAYER_DISPLAY, THUMB_X, m_ptThumb.y);
        DrawPart(LAYER_DISPLAY, CELL_THUMB + look, THUMB_X, m_ptThumb.y);
    }
}

void CBacklogMenu::DrawButtonNormal(int button, bool sound) { DrawLook(button, 0, sound); }

void CBacklogMenu::DrawButtonHover(int button, bool sound) { DrawLook(button, 1, sound); }

void CBacklogMenu::DrawButtonPressed(int button, bool sound) { DrawLook(button, 2, sound); }

void CBacklogMenu::OnClosed() {
    m_bClosed = 1;
    SetRightClickMenu(m_bSavedRightClick != 0);
    SetNormalCursor(m_nSavedCursor);
    CSoundDevice* device = Device(m_window);
    if (device) device->Stop(SLOT_VOICE_TEST, false);
    FadeInLayer(LAYER_GAME, 0, 0, SCREEN_W, SCREEN_H, 0, 0, FADE_MS, false);
    // A slot that is marked as looping but not playing is a paused one; those already playing are
    // left alone.
    if (device)
        for (int slot = 0; slot < LOOPING_SLOTS; ++slot)
            if (device->IsLooping(slot) && !device->IsPlaying(slot)) device->ResumeLooping(slot);
    CSysMenu::OnClosed();
}
