#include "ui/menus/title_menu.h"

#include "resources/save_file.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/confirm_menu.h"
#include "ui/menus/look_atlas.h"
#include "ui/ui_window.h"

namespace {

// Layers 1 and 2 serve twice: PlayIntro puts its first two pictures there, and ShowButtons then
// loads the title picture and the button parts over them.
enum : int {
    LAYER_DISPLAY = 0,
    LAYER_TITLE = 1,
    LAYER_PARTS = 2,
    LAYER_INTRO_LAST = 3,
    LAYER_INTRO_PARTS = 4,
    LAYER_STAGE = 7,
    LAYER_LOOKS = 9,
};
constexpr int BUTTONS = 5;
constexpr int MENU_CURSOR = 3;
const char* const TITLE_PICTURE = "tit_h.kkp";
const char* const BUTTONS_IMAGE = "tit_p.kkp";
const char* const HIT_MASK = "tit_s.KKD";

}  // namespace

CTitleMenu::CTitleMenu(CUiWindow& window, CSysMenuManager& manager) : CSysMenu(window), m_manager(manager) {
    m_nVariant = VARIANT_FULL_INTRO;
}

bool CTitleMenu::OpenTitle(int variable) {
    CSysMenu::Open();
    bool ok = BindStageSurface(LAYER_DISPLAY, LAYER_BACKGROUND) && SetHitMask(HIT_MASK);
    for (int b = 0; ok && b < BUTTONS; ++b) {
        // The five buttons form a ring: button 0 has 4 before it and 1 after it.
        const int next = (b + 1) % BUTTONS, previous = (b + BUTTONS - 1) % BUTTONS;
        SetNavEntry(b, previous, next, previous, next, previous, next, previous, next);
        m_buttons[b] = ButtonImageRec{};
        // Each look has its own run of five cells, so button 2 uses cells 3, 8 and 13.
        ok = SetButtonImagesEx(&m_buttons[b], LAYER_TITLE, LAYER_PARTS, 1 + b, LAYER_TITLE, LAYER_PARTS, 6 + b,
                               LAYER_TITLE, LAYER_PARTS, 11 + b, -1, -1, -1);
    }
    if (!ok) {
        Reset();
        return false;
    }
    SetInitialFocus(BUTTON_START);
    m_nResultVar = variable;
    m_nTitleResult = 0;
    m_bResultChosen = 0;
    return true;
}

bool CTitleMenu::PlayIntro() {
    const int e = m_window.EffectSpeed();
    if (m_nVariant != VARIANT_FULL_INTRO)
        return LoadLayerImage(LAYER_TITLE, TITLE_PICTURE) &&
               FadeInLayer(LAYER_TITLE, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, 0, 0, 400, false);
    if (!LoadLayerImage(1, "tit_0.kkp") || !LoadLayerImage(2, "tit_1.kkp") ||
        !LoadLayerImage(LAYER_INTRO_LAST, TITLE_PICTURE) || !LoadLayerImage(LAYER_INTRO_PARTS, BUTTONS_IMAGE))
        return false;
    // Painted into the last picture, the buttons are already seen when the final fade ends.
    for (int b = 0; b < BUTTONS; ++b) DrawCell(LAYER_INTRO_LAST, BLIT_OPAQUE, LAYER_INTRO_PARTS, 1 + b);
    // The fade scales its time by the effect speed once more; the extra
    // millisecond keeps a short fade from vanishing at speed 0.
    const uint32_t times[] = {800, 600, 400};
    for (int layer = 1; layer <= 3; ++layer) {
        // With e at 50 the first fade gets 800 * 50 / 100 + 1 = 401 ms, with e at 100 just 1.
        // Above 100 the difference would wrap to a huge unsigned number.
        const uint32_t t = uint32_t(times[layer - 1] * uint32_t(100 - e) / 100 + 1);
        FadeInLayer(layer, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, 0, 0, t, false);
    }
    return true;
}

bool CTitleMenu::ShowButtons() {
    if (!LoadLayerImage(LAYER_TITLE, TITLE_PICTURE) || !LoadLayerImage(LAYER_PARTS, BUTTONS_IMAGE) ||
        !BindStageSurface(LAYER_STAGE, LAYER_STAGE_SLOT0))
        return false;
    // The parts must be loaded by now, because the size is taken from their cells.
    const LayerSize looks = LookAtlasSize(GetLayer(LAYER_PARTS), m_buttons, BUTTONS);
    if (!CreateLayer(LAYER_LOOKS, looks.width, looks.height)) return false;
    for (auto& button : m_buttons)
        if (!ComposeButtonImages(LAYER_LOOKS, &button)) return false;
    return true;
}

void CTitleMenu::OnOpening() {
    // A failed intro does not stop the title: ShowButtons loads what it needs itself and alone
    // decides whether the screen opens.
    PlayIntro();
    if (!ShowButtons()) {
        Reset();
        return;
    }
    SetNormalCursor(MENU_CURSOR);
    SetRightClickMenu(false);
    CSysMenu::OnOpening();
    m_bClosed = 0;
    m_nState = MENU_STATE_RUNNING;
}

void CTitleMenu::OnButton(int button) {
    PlaySe("TITLE01", true, -1);
    switch (button) {
    case BUTTON_START:
    case BUTTON_SECOND_START:
        m_nTitleResult = button == BUTTON_START ? 0 : 2;
        m_bResultChosen = 1;
        m_nState = MENU_STATE_CLOSED;
        break;
    case BUTTON_LOAD:
        m_manager.OpenLoad();
        // Suspended, the title stays open below the new screen without drawing its buttons until
        // OnClosing sets it running again.
        m_nState = MENU_STATE_SUSPENDED;
        break;
    case BUTTON_CONFIG:
        m_manager.OpenConfig();
        m_nState = MENU_STATE_SUSPENDED;
        break;
    case BUTTON_QUIT:
        m_window.PostClose();
        m_nState = MENU_STATE_SUSPENDED;
        break;
    default: break;
    }
}

// Ends the suspension: after a load the title closes too, otherwise it runs again.
void CTitleMenu::OnClosing() {
    if (m_manager.IsGameLoaded()) {
        m_nState = MENU_STATE_CLOSED;
        return;
    }
    // Has to come before the redraws below, which DrawLook would otherwise drop.
    m_nState = MENU_STATE_RUNNING;
    const int b = HitTest(m_ptLast);
    if (b != m_nLastButton) {
        if (m_nLastButton != MENU_NO_BUTTON) DrawButtonNormal(m_nLastButton, false);
        if (b != MENU_NO_BUTTON) DrawButtonHover(b, false);
    }
    m_nHover = b;
    m_nKeyButton = MENU_NO_BUTTON;
    Flush();
}

void CTitleMenu::OnF4KeyUp(int) {
    if (!m_window.HasQuickSave() || m_manager.IsOpen(MENU_CONFIRM)) return;
    PlaySe("TITLE01", true, -1);
    if (theSaveFile.Header().quickNoConfirm == 0) {
        // The title stays under the question; the game a yes loads ends it too.
        m_manager.SetMode(MENU_CONFIRM, CONFIRM_QUICK_LOAD);
        m_manager.OpenConfirm("ロードしますか？", [this](int answer) {
            if (answer != 1) m_window.OnQuickLoadAnswer(answer);
            else if (m_window.QuickLoad()) m_nState = MENU_STATE_CLOSED;
        });
        return;
    }
    // A slot that cannot be loaded keeps the title, as a failed load keeps every screen.
    const bool loaded = m_window.QuickLoad();
    m_window.SetQuickLoadEnabled(false);
    m_window.SetQuickSaveEnabled(false);
    if (loaded) m_nState = MENU_STATE_CLOSED;
}

void CTitleMenu::OnClosed() {
    // The game goes on from the title picture only when the title's own
    // buttons ended it; a loaded game keeps its own picture.
    if (m_bResultChosen) {
        CopyLayer(BLIT_OPAQUE, LAYER_DISPLAY, 0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT, LAYER_STAGE, 0, 0);
        m_window.SetVariable(m_nResultVar, m_nTitleResult);
    }
    m_bClosed = 1;
    CSysMenu::OnClosed();
}

void CTitleMenu::DrawLook(int button, int look, bool flush) {
    if (m_nState != MENU_STATE_RUNNING || button < 0 || button >= BUTTONS) return;
    DrawBlitRec(LAYER_DISPLAY, &m_buttons[button].result[look]);
    if (flush) Flush();
}

void CTitleMenu::DrawButtonNormal(int button, bool flush) { DrawLook(button, 0, flush); }

void CTitleMenu::DrawButtonHover(int button, bool flush) {
    DrawLook(button, 1, flush);
    // The flush flag also stands for sound here, so the false passed by OnClosing redraws without
    // one.
    if (flush && m_nState == MENU_STATE_RUNNING && button >= 0 && button < BUTTONS)
        PlayMenuSound(1, "TITLE03", true, -1);
}

void CTitleMenu::DrawButtonPressed(int button, bool flush) { DrawLook(button, 2, flush); }
