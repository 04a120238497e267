#include "ui/menus/confirm_menu.h"

#include <algorithm>

#include "sound/sound_system.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/look_atlas.h"
#include "ui/ui_window.h"

namespace {

// The dialog is built in LAYER_COMPOSED, out of sight, while LAYER_UNDER keeps the picture to put
// back on closing. LAYER_LOOKS holds the composed button looks.
enum : int {
    LAYER_DISPLAY = 0,
    LAYER_DIALOG = 1,
    LAYER_BUTTONS = 2,
    LAYER_COMPOSED = 5,
    LAYER_UNDER = 6,
    LAYER_LOOKS = 9,
};
enum : int { BUTTON_YES = 0, BUTTON_NO = 1 };
// These index result[] in a button's record, so they must keep the order in which MakeLayers
// passes the cells.
enum : int { LOOK_NORMAL = 0, LOOK_HOVER = 1, LOOK_PRESSED = 2 };

// Indexed by the CONFIRM_ mode, so the order must follow that enum. The plain question and the
// quit question share a picture.
const char* const DIALOG_IMAGES[CONFIRM_MODE_COUNT] = {"end_k.kkp", "end_k.kkp", "tit_k.kkp", "q_save.kkp",
                                                        "q_load.kkp"};
const char* const BUTTONS_IMAGE = "kakunin.kkp";
const char* const HIT_MASK = "kak_mask.KKD";
constexpr size_t TEXT_LIMIT = 255;
constexpr uint32_t QUIT_PAUSE_MS = 300;

bool HasSoundDevice(CUiWindow& window) {
    CSoundSystem* sound = window.SoundSystem();
    return sound && sound->GetDevice();
}

}  // namespace

CConfirmMenu::CConfirmMenu(CUiWindow& window, CSysMenuManager& manager) : CSysMenu(window), m_manager(manager) {}

bool CConfirmMenu::MakeLayers() {
    if (IsNotice()) {
        // A notice has no buttons, so the hit map is emptied and neither the button picture nor
        // the mask is loaded.
        ClearHitMap();
        return BindStageSurface(LAYER_DISPLAY, LAYER_BACKGROUND) &&
               LoadLayerImage(LAYER_DIALOG, DIALOG_IMAGES[m_nVariant]) &&
               CreateLayer(LAYER_UNDER, HIT_MAP_WIDTH, HIT_MAP_HEIGHT) &&
               CreateLayer(LAYER_COMPOSED, HIT_MAP_WIDTH, HIT_MAP_HEIGHT);
    }
    if (!BindStageSurface(LAYER_DISPLAY, LAYER_BACKGROUND) ||
        !LoadLayerImage(LAYER_DIALOG, DIALOG_IMAGES[m_nVariant]) || !LoadLayerImage(LAYER_BUTTONS, BUTTONS_IMAGE) ||
        !CreateLayer(LAYER_UNDER, HIT_MAP_WIDTH, HIT_MAP_HEIGHT) ||
        !CreateLayer(LAYER_COMPOSED, HIT_MAP_WIDTH, HIT_MAP_HEIGHT) || !SetHitMask(HIT_MASK))
        return false;
    // With two buttons, every direction leads to the other one.
    SetNavEntry(BUTTON_YES, BUTTON_NO, BUTTON_NO, BUTTON_NO, BUTTON_NO, BUTTON_NO, BUTTON_NO, BUTTON_NO, BUTTON_NO);
    SetNavEntry(BUTTON_NO, BUTTON_YES, BUTTON_YES, BUTTON_YES, BUTTON_YES, BUTTON_YES, BUTTON_YES, BUTTON_YES,
                BUTTON_YES);
    SetInitialFocus(BUTTON_YES);
    for (int b = BUTTON_YES; b <= BUTTON_NO; ++b) {
        // Each button has three cells in a row for normal, hover and pressed: yes uses 1 to 3, and
        // no starts at 1 + 3 * 1 = 4 and uses 4 to 6.
        const int first = 1 + 3 * b;
        SetButtonImagesEx(&m_buttons[b], LAYER_DIALOG, LAYER_BUTTONS, first, LAYER_DIALOG, LAYER_BUTTONS, first + 1,
                          LAYER_DIALOG, LAYER_BUTTONS, first + 2, -1, -1, -1);
    }
    // The size is worked out from the button records, so they must be filled first.
    const LayerSize looks = LookAtlasSize(GetLayer(LAYER_BUTTONS), m_buttons, 2);
    return CreateLayer(LAYER_LOOKS, looks.width, looks.height);
}

bool CConfirmMenu::OpenConfirm(const char* text, ConfirmCallback callback) {
    // The mode indexes the table of pictures: another value has none.
    if (m_nVariant < 0 || m_nVariant >= CONFIRM_MODE_COUNT) return false;
    CSysMenu::Open();
    // Drops the records of an earlier opening, whose layers may have had other contents.
    m_buttons[0] = m_buttons[1] = ButtonImageRec{};
    if (!MakeLayers()) {
        Reset();
        return false;
    }
    m_szText.clear();
    // A null text, or one of 255 characters or more, leaves the text empty, and the dialog opens
    // all the same.
    if (text && std::char_traits<char>::length(text) < TEXT_LIMIT) m_szText = text;
    // -1 means not answered yet, and OnClosed reports it as no. The callback is taken only now,
    // after all that can fail, so a false return never leads to an answer.
    m_nAnswer = -1;
    m_callback = std::move(callback);
    return true;
}

void CConfirmMenu::OnOpening() {
    bool ok = true;
    if (!IsNotice()) ok = ComposeButtonImages(LAYER_LOOKS, &m_buttons[0]) && ComposeButtonImages(LAYER_LOOKS, &m_buttons[1]);
    // The display is copied twice before anything is drawn: one copy to build the dialog on, one
    // to restore later. The finished dialog then goes to the display in a single copy.
    ok = ok && CopyLayer(0, LAYER_DISPLAY, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, LAYER_COMPOSED, 0, 0) &&
         CopyLayer(0, LAYER_DISPLAY, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, LAYER_UNDER, 0, 0) &&
         DrawCell(LAYER_COMPOSED, 1, LAYER_DIALOG, 1);
    if (ok && !IsNotice())
        ok = DrawBlitRec(LAYER_COMPOSED, &m_buttons[BUTTON_YES].result[LOOK_HOVER]) &&
             DrawBlitRec(LAYER_COMPOSED, &m_buttons[BUTTON_NO].result[LOOK_NORMAL]);
    ok = ok && CopyLayer(0, LAYER_COMPOSED, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, LAYER_DISPLAY, 0, 0);
    if (!ok) {
        Reset();
        return;
    }
    Flush();
    CSysMenu::OnOpening();
    // Yes was drawn in its hover look above, and the focus has to match it.
    m_nFocus = BUTTON_YES;
    m_dwNoticeDue = m_dwNow + NOTICE_MS;
    m_bClosed = 0;
    m_nState = MENU_STATE_RUNNING;
}

void CConfirmMenu::OnRunning() {
    // The notice's own time is polled here, on the window's thread, so nothing
    // can call into a menu that has gone.
    if (!IsNotice() || int32_t(m_dwNow - m_dwNoticeDue) < 0) return;
    // Going through OnButton gives the notice the same sound, answer and closing as a pressed yes.
    OnButton(BUTTON_YES);
    m_nLastButton = BUTTON_YES;
}

uint32_t CConfirmMenu::UpdateWaitMs(uint32_t now) const {
    if (IsNotice() && m_nState == MENU_STATE_RUNNING && !IsMoving())
        return uint32_t(std::max<int32_t>(int32_t(m_dwNoticeDue - now), 1));
    return CSysMenu::UpdateWaitMs(now);
}

void CConfirmMenu::OnButton(int button) {
    if (button == BUTTON_YES) {
        m_nAnswer = 1;
        PlaySe("TITLE01", true, -1);
    } else if (button == BUTTON_NO) {
        m_nAnswer = 0;
        PlaySe("TITLE02", true, -1);
    } else {
        // Anything but yes or no leaves the dialog open.
        return;
    }
    m_nState = MENU_STATE_CLOSED;
}

void CConfirmMenu::OnLButtonDown(unsigned flags, Point point) {
    if (!IsNotice()) CSysMenu::OnLButtonDown(flags, point);
}

void CConfirmMenu::OnEnterKeyDown(int key) {
    if (!IsNotice()) CSysMenu::OnEnterKeyDown(key);
}

void CConfirmMenu::OnEscKeyDown(int key) {
    if (IsNotice()) return;
    // Esc stands for no, and must be marked so before the base handler runs.
    m_nKeyButton = BUTTON_NO;
    CSysMenu::OnEscKeyDown(key);
}

void CConfirmMenu::OnRButtonDown(unsigned flags, Point point) {
    if (!AcceptsInput() || m_bLButtonLatched || m_bKeyDown) return;
    CSysMenu::OnRButtonDown(flags, point);
    // The base handler still sees the right click on a notice, but it gives no answer.
    if (IsNotice()) return;
    DrawButtonPressed(BUTTON_NO, true);
    OnButton(BUTTON_NO);
    m_nLastButton = BUTTON_NO;
}

void CConfirmMenu::OnClosed() {
    const int32_t mode = m_nVariant;
    const int answer = m_nAnswer == 1 ? 1 : 0;
    // The yes sound of the quit question is heard before the window goes.
    if (mode == CONFIRM_QUIT && answer == 1 && HasSoundDevice(m_window)) m_window.WaitInEffect(QUIT_PAUSE_MS);
    if (mode == CONFIRM_QUICK_LOAD && answer == 1) {
        m_window.SetQuickSaveEnabled(false);
        m_window.SetQuickLoadEnabled(false);
    }
    CopyLayer(0, LAYER_UNDER, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, LAYER_DISPLAY, 0, 0);
    Flush();
    SetNormalCursor(m_nSavedCursor);
    SetRightClickMenu(m_bSavedRightClick != 0);
    ConfirmCallback callback = std::move(m_callback);
    m_callback = nullptr;
    m_bClosed = 1;
    CSysMenu::OnClosed();
    // A title screen under the question ends with a yes; under the quick-load
    // question only the game the yes loads ends it (the title's own answer).
    if (answer == 1 && mode != CONFIRM_QUICK_LOAD) m_manager.ResetMenu(MENU_TITLE);
    if (callback) callback(answer);
}

void CConfirmMenu::DrawLook(int button, int look, bool flush) {
    if (IsNotice() || (button != BUTTON_YES && button != BUTTON_NO)) return;
    DrawBlitRec(LAYER_DISPLAY, &m_buttons[button].result[look]);
    if (flush) Flush();
}

void CConfirmMenu::DrawButtonNormal(int button, bool flush) { DrawLook(button, LOOK_NORMAL, flush); }

void CConfirmMenu::DrawButtonHover(int button, bool flush) {
    // DrawLook makes the same check, but it is needed here too, or the hover sound would play with
    // nothing drawn.
    if (IsNotice() || (button != BUTTON_YES && button != BUTTON_NO)) return;
    DrawLook(button, LOOK_HOVER, flush);
    // A redraw without flush stays silent.
    if (flush) PlayMenuSound(1, "TITLE03", true, -1);
}

void CConfirmMenu::DrawButtonPressed(int button, bool flush) { DrawLook(button, LOOK_PRESSED, flush); }
