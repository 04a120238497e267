#include "core/game_app.h"
#include "core/frame_timer.h"
#include "app/main_wnd.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "platform/host.h"
#include "scenario/scenario_engine.h"
#include "sound/mixer.h"

namespace {
platform::Host* Host() { return platform::GetHost(); }
constexpr uint8_t MODE_DESKTOP = 0;
constexpr uint8_t MODE_FULL = 1;
}  // namespace

bool CMainWnd::IsVisible() const { return HasWindow() && Host() && Host()->IsVisible(); }
bool CMainWnd::IsMinimized() const { return HasWindow() && Host() && Host()->IsMinimized(); }

void CMainWnd::OnActivateApp(bool active) {
    if (!active) {
        m_bActive = 0;
        m_bActivatePending = 0;
        OnAppActivate(false);
        SetMediaActive(false);
        theFrameTimer.SetPaused(true);
    } else {
        m_bActive = 1;
        m_bActivatePending = 1;
        theFrameTimer.SetPaused(false);
    }
}

void CMainWnd::OnActivate() {
    m_bActivateSeen = 1;
    // While the window is minimised both flags stay set, which is what OnSize looks for to switch
    // the display later.
    if (m_bActivatePending && !IsMinimized()) {
        OnAppActivate(true);
        SetMediaActive(true);
        m_bActivatePending = 0;
        m_bActivateSeen = 0;
    }
}

void CMainWnd::OnAppActivate(bool active) {
    if (active) {
        if (theApp.m_bFullScreen) SetDisplayMode(true, false);
        return;
    }
    // EndMovie clears m_bHandleDeactivate, so the first deactivation after a movie's end leaves
    // the display alone; the line at the end sets the flag again for the next one.
    if (theApp.m_bFullScreen && m_bHandleDeactivate && !m_bInMessageBox) {
        // theApp.m_bFullScreen is left set, so the next activation knows to go back to full
        // screen.
        SetDisplayMode(false, false);
        if (IsVisible() && Host()) Host()->Minimize();
    }
    m_bHandleDeactivate = 1;
}

void CMainWnd::SetMediaActive(bool active) {
    if (active) {
        m_bJustActivated = 1;
        if (m_pEngine) {
            // Keys let go while another program had the focus end their modes.
            if (!IsKeyDownNow(VK_CONTROL) && !m_bClosing) m_pEngine->SetCtrlSkip(false);
            if (!IsKeyDownNow(VK_SHIFT)) m_pEngine->SetShiftSkip(false);
        }
        // Only the change from inactive to active gets in here, so a repeated activation does not
        // capture the game's own CD volume as the level found. The capture must come before
        // SetVolume for the same reason.
        if (!m_bMediaActive) {
            m_bMediaActive = 1;
            if (m_pMixer && m_bActive) {
                m_pMixer->SetVolume(MIXER_WAVEOUT, 255);
                if (m_pMixer->HasLine(MIXER_CD)) {
                    m_pMixer->CaptureLevel(MIXER_CD);
                    m_pMixer->SetVolume(MIXER_CD, theApp.m_nBgmVolume);
                }
            }
            PauseMedia(false);
            ApplyClip();
        }
        return;
    }
    m_bMediaActive = 0;
    PauseMedia(true);
    if (m_pMixer) {
        m_pMixer->RestoreLine(MIXER_WAVEOUT, true);
        if (m_pMixer->HasLine(MIXER_CD)) m_pMixer->RestoreLine(MIXER_CD, true);
    }
    ReleaseClip();
}

void CMainWnd::OnSize(bool minimised, int width, int height) {
    // Both old values are read before they are overwritten, because the test below compares the
    // previous size event with this one.
    const uint8_t wasZero = m_bMinimizedToZero;
    const uint8_t sizeSeen = m_bSizeSeen;
    m_bMinimizedToZero = minimised && width == 0 && height == 0;
    m_bSizeSeen = 1;
    if (m_bActivatePending && m_bActivateSeen) OnAppActivate(true);
    if (minimised) return;
    // A restore from the taskbar counts as an activation of its own. After a minimised 0 by 0
    // event, a desktop window that gets 800 by 600 has wasZero 1 and m_bMinimizedToZero 0, so
    // media resume even if m_bActive is already set.
    if (!m_bActive || (m_nDisplayMode != MODE_FULL && sizeSeen && wasZero && !m_bMinimizedToZero)) {
        if (theApp.m_bFullScreen) SetDisplayMode(true, false);
        m_bMediaActive = 1;
        if (m_pMixer) {
            m_pMixer->SetVolume(MIXER_WAVEOUT, 255);
            for (int line : {MIXER_SYNTH, MIXER_CD}) {
                if (!m_pMixer->HasLine(line)) continue;
                m_pMixer->CaptureLevel(line);
                m_pMixer->SetVolume(line, theApp.m_nBgmVolume);
            }
        }
        PauseMedia(false);
        m_bActive = 1;
        ApplyClip();
    }
    PlaceWindow();
}

void CMainWnd::PlaceWindow() {
    platform::Host* host = Host();
    if (!host || !HasWindow()) return;
    host->SetFullScreen(theApp.m_bFullScreen);
    if (!theApp.m_bFullScreen) host->SetWindowPosition(theApp.m_ptWindowPos.x, theApp.m_ptWindowPos.y);
}

// Moves in full screen, in the background or while minimised are not kept, so the position put
// back later is one the window had on the desktop.
void CMainWnd::OnMove(int x, int y) {
    if (!theApp.m_bFullScreen && m_bActive && !IsMinimized()) theApp.m_ptWindowPos = {x, y};
}

int CMainWnd::SetDisplayMode(bool full, bool force) {
    const uint8_t mode = full ? MODE_FULL : MODE_DESKTOP;
    // force applies a mode again that is already set, but it does not get past a missing window.
    // The result is 0 either way, so callers learn nothing from it.
    if ((mode == m_nDisplayMode && !force) || !m_bCreated || !HasWindow()) return 0;
    // The desktop's own mode is never changed: full screen is the desktop full
    // screen with the picture scaled to fit, so there is nothing else to record.
    if (Host()) Host()->SetFullScreen(full);
    m_nDisplayMode = mode;
    return 0;
}

// Changes the player's wish in theApp as well as the display, unlike SetDisplayMode, which focus
// changes use on its own.
void CMainWnd::SwitchScreenMode(bool full, bool force) {
    m_bRightClickMenu = 0;
    if (full) {
        theApp.m_bFullScreen = 1;
        SetDisplayMode(true, force);
    } else {
        theApp.m_bFullScreen = 0;
        SetDisplayMode(false, force);
        if (Host()) Host()->SetWindowPosition(theApp.m_ptWindowPos.x, theApp.m_ptWindowPos.y);
    }
    ApplyClip();
    Repaint(nullptr, true);
}

void CMainWnd::ApplyClip() {
    if (!m_pClipRect || !Host()) return;
    const platform::Rect r{m_pClipRect->left, m_pClipRect->top, m_pClipRect->right, m_pClipRect->bottom};
    Host()->ClipCursor(&r);
}

void CMainWnd::ReleaseClip() {
    if (Host()) Host()->ClipCursor(nullptr);
}
