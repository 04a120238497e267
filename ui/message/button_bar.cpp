#include "ui/message/button_bar.h"

#include "core/game_app.h"
#include "ui/message/msg_host.h"
#include "ui/ui_window.h"

namespace {

const char* const SOUND_CHOSEN = "TITLE01";
const char* const SOUND_REACHED = "TITLE03";
const char* const TITLE_QUESTION = "タイトルに戻ります";

}  // namespace

CSysButtonBar::CSysButtonBar(CUiWindow& window, CMsgHost& host) : CSysMenu(window), m_host(host) {
    m_nLookOffset[0] = BAR_LOOK_NORMAL;
    m_nLookOffset[1] = BAR_LOOK_HOVER;
    m_nLookOffset[2] = BAR_LOOK_PRESSED;
    m_nLookOffset[3] = BAR_LOOK_DISABLED;
}

void CSysButtonBar::SetPosition(int32_t x, int32_t y) { m_ptBar = Point{x, y}; }

// Only stores its arguments; BindLayers uses them at the next Open. A null name becomes an empty
// string, and with an empty mask name or no button sheet BindLayers skips the button layer and the
// hit mask.
void CSysButtonBar::Setup(const char* frameName, CSurface* frame, int32_t width, int32_t height, CSurface* buttons,
                          const char* maskName, CSurface* indicator) {
    m_szFrameName = frameName ? frameName : "";
    m_pBarFrame = frame;
    m_nBarWidth = width;
    m_nBarHeight = height;
    m_pBarButtons = buttons;
    m_szMaskName = maskName ? maskName : "";
    m_pBarIndicator = indicator;
}

void CSysButtonBar::SetIndicatorNames(const char* autoName, const char* skipName) {
    if (autoName) m_szAutoIndicator = autoName;
    if (skipName) m_szSkipIndicator = skipName;
}

bool CSysButtonBar::ReadSkipButton() const { return m_host.SkipButtonReadsOnly(); }

// Ctrl and Shift count as skipping whatever the skip button's mode. With read skip the request bit
// alone is enough, so flags of 2 already show the button as on, while OnLButtonDown wants both
// bits, 3, before it ends the skip.
bool CSysButtonBar::SkipState() const {
    if (m_host.IsCtrlSkipping() || m_host.IsShiftHeld()) return true;
    if (ReadSkipButton()) return (m_host.ReadSkipFlags() & READ_SKIP_REQUEST) != 0;
    return m_host.IsSkipping();
}

bool CSysButtonBar::LoadState() const { return m_host.QuickLoadEnabled() && m_host.WaitAllowsSaveLoad(); }

// Turns a button that is off at the moment into no button. DrawButton asks it too, so the disabled
// look and the refused click follow one rule. While skipping, save also needs the quick-save
// switch.
int CSysButtonBar::MapHit(int button) {
    switch (button) {
    case BAR_BACKLOG: return m_host.HasBacklog() ? button : MENU_NO_BUTTON;
    case BAR_LOAD: return LoadState() ? button : MENU_NO_BUTTON;
    case BAR_SAVE:
        if (!m_host.QuickSaveInWaits() || (SkipState() && !m_host.QuickSaveEnabled())) return MENU_NO_BUTTON;
        return button;
    default: return button;
    }
}

bool CSysButtonBar::IsHovered(int button) { return HitTest(m_ptLast) == button; }

bool CSysButtonBar::Open() {
    m_nIndicatorFrame = 1;
    m_dwIndicatorNext = 0;
    m_nEngineStateSeen = 0;
    m_bIndicatorIdle = 0;
    if (IsActive()) DrawLook(BAR_QUIT, BAR_LOOK_NORMAL);
    CSysMenu::Open();
    // The layers are bound after the base class has opened, so a failed bind has to undo that
    // opening with Reset before reporting false.
    if (!BindLayers()) {
        Reset();
        return false;
    }
    return true;
}

void CSysButtonBar::OnOpening() {
    for (int b = 0; b < BAR_BUTTON_COUNT; ++b) RestoreBackground(b);
    for (int b = BAR_QUIT; b <= BAR_CONFIG; ++b) DrawLook(b, BAR_LOOK_NORMAL);
    m_bBacklogOn = m_host.HasBacklog() ? 1 : 0;
    m_bSkipOn = SkipState() ? 1 : 0;
    m_bAutoOn = m_host.IsAutoMode() ? 1 : 0;
    m_bLoadEnabled = LoadState() ? 1 : 0;
    m_bQuickSaveSeen = m_host.QuickSaveEnabled() ? 1 : 0;
    // The positive form of MapHit's save rule; the two must change together.
    m_bSaveEnabled = m_host.QuickSaveInWaits() && (!m_bSkipOn || m_bQuickSaveSeen) ? 1 : 0;
    m_bSkipHover = m_bSaveHover = 0;
    DrawIdleButtons();
    m_nState = MENU_STATE_RUNNING;
    CSysMenu::OnOpening();
    // Another window's bar draws into window 0's frame, which its own repaint does not cover.
    Flush();
}

// The backlog, skip, auto, load and save buttons in the looks their states give.
void CSysButtonBar::DrawIdleButtons() {
    DrawLook(BAR_BACKLOG, m_bBacklogOn ? BAR_LOOK_NORMAL : BAR_LOOK_DISABLED);
    DrawLook(BAR_SKIP, m_bSkipOn ? BAR_LOOK_PRESSED : BAR_LOOK_NORMAL);
    DrawLook(BAR_AUTO, m_bAutoOn ? BAR_LOOK_PRESSED : BAR_LOOK_NORMAL);
    DrawLook(BAR_LOAD, m_bLoadEnabled ? BAR_LOOK_NORMAL : BAR_LOOK_DISABLED);
    DrawLook(BAR_SAVE, m_bSaveEnabled ? BAR_LOOK_NORMAL : BAR_LOOK_DISABLED);
}

void CSysButtonBar::OnRunning() {
    const bool skip = SkipState();
    if (skip != (m_bSkipOn != 0)) {
        if (skip) {
            DrawLook(BAR_SKIP, BAR_LOOK_PRESSED);
        } else {
            DrawLook(BAR_SKIP, IsHovered(BAR_SKIP) ? BAR_LOOK_HOVER : BAR_LOOK_NORMAL);
            // Without a skip the quick-save switch no longer matters, so save comes back on here.
            // The QuickSaveInWaits test below can still turn it off in the same pass.
            DrawLook(BAR_SAVE, BAR_LOOK_NORMAL);
            m_bSaveEnabled = 1;
        }
        // DrawLook has just painted over the highlight, so a hovered button needs it again.
        if (m_bSkipHover) DrawHighlight(BAR_SKIP);
        if (m_bSaveHover) DrawHighlight(BAR_SAVE);
        m_bSkipOn = skip ? 1 : 0;
    }

    const bool quickSave = m_host.QuickSaveEnabled();
    if (skip && quickSave != (m_bQuickSaveSeen != 0)) {
        DrawLook(BAR_SAVE, quickSave ? BAR_LOOK_NORMAL : BAR_LOOK_DISABLED);
        if (m_bSaveHover) DrawHighlight(BAR_SAVE);
        m_bSaveEnabled = quickSave ? 1 : 0;
    }
    m_bQuickSaveSeen = quickSave ? 1 : 0;
    if (!m_host.QuickSaveInWaits() && m_bSaveEnabled) {
        DrawLook(BAR_SAVE, BAR_LOOK_DISABLED);
        m_bSaveEnabled = 0;
    }

    const bool autoOn = m_host.IsAutoMode();
    if (autoOn != (m_bAutoOn != 0)) {
        DrawLook(BAR_AUTO, autoOn ? BAR_LOOK_PRESSED : IsHovered(BAR_AUTO) ? BAR_LOOK_HOVER : BAR_LOOK_NORMAL);
        m_bAutoOn = autoOn ? 1 : 0;
    }
    const bool load = LoadState();
    if (load != (m_bLoadEnabled != 0)) {
        DrawLook(BAR_LOAD, load ? BAR_LOOK_NORMAL : BAR_LOOK_DISABLED);
        m_bLoadEnabled = load ? 1 : 0;
    }
    const bool backlog = m_host.HasBacklog();
    if (backlog != (m_bBacklogOn != 0)) {
        DrawLook(BAR_BACKLOG, backlog ? BAR_LOOK_NORMAL : BAR_LOOK_DISABLED);
        m_bBacklogOn = backlog ? 1 : 0;
    }

    StepIndicator(skip, autoOn);

    // OnButton only raises this flag, so the save menu opens from a running pass, after the looks
    // have been updated.
    if (m_bSavePending) {
        // A save asked for while saving is off is dropped, not kept for later.
        m_bSavePending = 0;
        if (m_host.QuickSaveEnabled()) {
            PlaySe(SOUND_CHOSEN, true, -1);
            m_host.SnapshotSounds();
            m_host.OpenSaveMenu();
        }
    }
    Flush();
}

// The index runs through the table there and back, cells 2 to 6 and down to 3, then starts again:
// eight steps, 1600 ms while waiting and 800 ms while skipping. Auto mode shows the idle cell even
// during a wait or a skip.
void CSysButtonBar::StepIndicator(bool skip, bool autoOn) {
    static const int FRAMES[8] = {2, 3, 4, 5, 6, 5, 4, 3};
    const int32_t state = m_host.EngineState();
    if ((state == ENGINE_STATE_WAIT_INPUT || skip) && !autoOn) {
        if (m_nIndicatorFrame < 0 || m_nIndicatorFrame >= 8) m_nIndicatorFrame = 0;
        // The signed difference survives the wrap of the 32-bit clock: with next at 0xFFFFFFF0 and
        // now at 0x10 it is 32, so the step is due.
        if (int32_t(m_dwNow - m_dwIndicatorNext) >= 0) {
            DrawIndicator(FRAMES[m_nIndicatorFrame]);
            ++m_nIndicatorFrame;
            m_dwIndicatorNext = m_dwNow + (skip ? BAR_INDICATOR_SKIP_MS : BAR_INDICATOR_MS);
            m_bIndicatorIdle = 0;
        }
    } else if (!m_bIndicatorIdle) {
        // The idle cell is drawn once, not on every pass.
        DrawIndicator(1);
        m_bIndicatorIdle = 1;
    }
    m_nEngineStateSeen = state;
}

void CSysButtonBar::OnClosed() {
    // The frame surface belongs to window 0 and keeps what was drawn, so the quit button must not
    // be left in its hover or pressed look.
    DrawLook(BAR_QUIT, BAR_LOOK_NORMAL);
    Flush();
    CSysMenu::OnClosed();
}

bool CSysButtonBar::Flush() {
    if (!m_bDirty) return false;
    // Every bar draws into window 0's frame, so what it drew shows where window 0 is.
    const Point at = m_host.BarFramePosition();
    m_window.Repaint(OffsetRect(m_rcDirty, at.x, at.y));
    m_rcDirty = Rect{HIT_MAP_WIDTH, HIT_MAP_HEIGHT, 0, 0};
    m_bDirty = 0;
    return true;
}

void CSysButtonBar::OnLButtonDown(unsigned flags, Point point) {
    if (!AcceptsInput() || m_bRButtonLatched || m_bKeyDown) return;
    // A press beside the buttons ends a running skip when the setting is 1, using the same command
    // the skip button sends. The press still goes on to the base class.
    if (HitTest(point) == MENU_NO_BUTTON && theApp.m_SysSettings[SYS_CLICK_ENDS_SKIP] == 1) {
        const bool readSkip = ReadSkipButton();
        const bool skipping = readSkip ? m_host.ReadSkipFlags() == READ_SKIP_ACTIVE : m_host.IsSkipping();
        if (skipping) m_host.PostCommand(readSkip ? CMD_READ_SKIP : CMD_SKIP);
    }
    CSysMenu::OnLButtonDown(flags, point);
}

void CSysButtonBar::OnButton(int id) {
    switch (id) {
    case -1:
        PlaySe(SOUND_CHOSEN, true, -1);
        m_host.OpenGameMenu();
        break;
    case BAR_QUIT:
        m_host.PostClose();
        PlaySe(SOUND_CHOSEN, true, -1);
        break;
    case BAR_TITLE:
        // The answer arrives through the callback, which captures this, so the bar must still
        // exist when it runs. The sound plays only if the menu opened.
        if (m_host.OpenConfirmMenu(CONFIRM_MODE_TITLE, TITLE_QUESTION, [this](bool yes) {
                if (yes) m_host.ReturnToTitle();
            }))
            PlaySe(SOUND_CHOSEN, true, -1);
        break;
    case BAR_CONFIG:
        PlaySe(SOUND_CHOSEN, true, -1);
        m_host.OpenConfigMenu();
        break;
    case BAR_BACKLOG:
        PlaySe(SOUND_CHOSEN, true, -1);
        m_host.OpenBacklogMenu();
        break;
    case BAR_SKIP:
        PlaySe(SOUND_CHOSEN, true, -1);
        m_host.SendCommand(ReadSkipButton() ? CMD_READ_SKIP : CMD_SKIP);
        break;
    case BAR_AUTO:
        PlaySe(SOUND_CHOSEN, true, -1);
        m_host.SendCommand(CMD_AUTO);
        break;
    case BAR_LOAD:
        PlaySe(SOUND_CHOSEN, true, -1);
        m_host.OpenLoadMenu();
        break;
    case BAR_SAVE: m_bSavePending = 1; break;
    default: break;
    }
}

void CSysButtonBar::DrawButton(int look, int button, bool sound) {
    if (look < BAR_LOOK_NORMAL || look > BAR_LOOK_PRESSED || button < 0 || button >= BAR_BUTTON_COUNT) return;
    if (look == BAR_LOOK_HOVER && sound) PlaySe(SOUND_REACHED, true, -1);
    // Cached states outrank the requested look: skip or auto that is on stays pressed even under
    // the pointer, and a save button that is off stays disabled.
    const auto shown = [this](int b, int l) {
        if ((b == BAR_SKIP && m_bSkipOn) || (b == BAR_AUTO && m_bAutoOn)) return int(BAR_LOOK_PRESSED);
        if (b == BAR_SAVE && !m_bSaveEnabled) return int(BAR_LOOK_DISABLED);
        return l;
    };
    if (look == BAR_LOOK_PRESSED) {
        DrawLook(button, BAR_LOOK_PRESSED);
        if (button == BAR_SKIP) m_bSkipHover = 0;
        if (button == BAR_SAVE) m_bSaveHover = 0;
        return;
    }
    // The highlight is drawn transparently over the frame, so the clean background has to be
    // copied back to remove it.
    if (look == BAR_LOOK_NORMAL) RestoreBackground(button);
    // The whole row is redrawn, skip and auto last, so their cells end on top wherever cells
    // overlap.
    static const int ORDER[BAR_BUTTON_COUNT] = {0, 1, 2, 3, 6, 7, 4, 5};
    for (const int b : ORDER) {
        if (b == button)
            DrawLook(b, shown(b, look));
        else
            DrawLook(b, MapHit(b) != MENU_NO_BUTTON ? shown(b, BAR_LOOK_NORMAL) : int(BAR_LOOK_DISABLED));
    }
    if (look == BAR_LOOK_HOVER) DrawHighlight(button);
    // Remembered so that OnRunning can put the highlight back after it changes the look of a
    // hovered skip or save button.
    m_bSkipHover = button == BAR_SKIP && look == BAR_LOOK_HOVER ? 1 : 0;
    m_bSaveHover = button == BAR_SAVE && look == BAR_LOOK_HOVER ? 1 : 0;
}
