// The player's keys, buttons, wheel and the window commands: an open menu takes
// them all; otherwise they latch in theInput, reach the message windows, drive
// the click areas and the keys' choice, cut waited media short, and switch the
// skip, read-skip and auto modes.
#include "core/game_app.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "app/cursor_manager.h"
#include "app/main_cursor_window.h"
#include "app/main_wnd.h"
#include "graphics/msg_window_set_base.h"
#include "graphics/screen.h"
#include "platform/files/paths.h"
#include "platform/host.h"
#include "platform/process.h"
#include "scenario/scenario_engine.h"
#include "sound/movie_player.h"
#include "sound/sound_bookkeeping.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "ui/layer/sys_menu_manager.h"

namespace {

constexpr int32_t OP_SELECT = 0x18;

// Window commands beside the accelerators'.
constexpr int ID_TOGGLE_WINDOWS = 2002;
constexpr int ID_SKIP = 32802;
constexpr int ID_AUTO = 32803;
constexpr int ID_READ_SKIP = 32811;
constexpr int ID_BACKLOG = 32812;
constexpr int ID_LOADSYS = 32773;
constexpr int ID_SAVESYS = 32774;

constexpr uint8_t READ_SKIP_REQUEST = 2;

// The right and bottom edges are outside: x may run from 0 to CLIENT_WIDTH - 1. The point (-1, -1)
// that a release of Enter sends is therefore never inside.
bool IsInside(Point pt) {
    return pt.x >= 0 && pt.y >= 0 && pt.x < CMainWnd::CLIENT_WIDTH && pt.y < CMainWnd::CLIENT_HEIGHT;
}

// 1 when a message window is shown, 2 when the player has hidden them, else 0.
int WindowsShowState(const std::unique_ptr<CScreen>& stage) {
    return stage ? stage->GetWindowsShowState() : MSG_SHOW_NONE;
}

CClickAreas::Direction DirectionOf(int key) {
    switch (key) {
        case VK_LEFT: return CClickAreas::NAV_LEFT;
        case VK_UP: return CClickAreas::NAV_UP;
        case VK_RIGHT: return CClickAreas::NAV_RIGHT;
        default: return CClickAreas::NAV_DOWN;
    }
}

}  // namespace

// Turns each host event into the handler call for it. For Size, x and y carry the width and height
// and value the minimised flag; for buttons, value is 1 for left, 2 for right and 4 for middle,
// and other values are dropped.
void CMainWnd::HandleEvent(const platform::HostEvent& e) {
    using platform::EventType;
    const Point pt{e.x, e.y};
    switch (e.type) {
        case EventType::AppActivate: OnActivateApp(e.value != 0); break;
        case EventType::WindowActivate: OnActivate(); break;
        case EventType::Size: OnSize(e.value != 0, e.x, e.y); break;
        case EventType::Move: OnMove(e.x, e.y); break;
        case EventType::Paint: OnPaint(Rect{e.rect.left, e.rect.top, e.rect.right, e.rect.bottom}); break;
        case EventType::Close:
            // A time limit or a signal ends the program without asking.
            if (e.value == platform::CLOSE_AT_ONCE) m_bClosing = 1;
            // With m_bClosing already set, OnClose skips the confirm menu and destroys the window
            // straight away.
            OnClose();
            break;
        case EventType::KeyDown: OnKeyDown(e.value, int(e.param) + 1, 0); break;
        case EventType::KeyUp: OnKeyUp(e.value, 1, 0); break;
        case EventType::MouseMove: OnMouseMove(0, pt); break;
        case EventType::ButtonDown:
            if (e.value == 1) OnLButtonDown(0, pt);
            else if (e.value == 2) OnRButtonDown(0, pt);
            else if (e.value == 4) OnMButtonDown(0, pt);
            break;
        case EventType::ButtonUp:
            if (e.value == 1) OnLButtonUp(0, pt);
            else if (e.value == 2) OnRButtonUp(0, pt);
            else if (e.value == 4) OnMButtonUp(0, pt);
            break;
        case EventType::Wheel: OnMouseWheel(0, e.value, pt); break;
        case EventType::Command: OnCommand(e.value); break;
        case EventType::Posted: OnPosted(e.value); break;
        case EventType::Raise:
            if (platform::Host* host = platform::GetHost()) host->Raise();
            break;
        default: break;
    }
}

void CMainWnd::OnCommand(int id) {
    if (m_bClosing) return;
    switch (id) {
        case ID_SCREEN_MODE: SwitchScreenMode(!theApp.m_bFullScreen, false); break;
        case ID_HELP: OpenHelp(); break;
        case ID_TOGGLE_WINDOWS: ToggleMessageWindows(); break;
        case ID_SKIP: HandleSkipInput(0); break;
        case ID_READ_SKIP: ToggleReadSkip(); break;
        case ID_AUTO:
            if (m_pEngine) m_pEngine->SetAutoMode(!m_pEngine->IsAutoMode());
            break;
        case ID_BACKLOG: OpenBacklogIfAllowed(); break;
        case ID_LOADSYS:
        case ID_SAVESYS:
            // Only the value 1 enables these two commands. The sub-scenario is requested before
            // the wait is interrupted, so the request already stands when the engine leaves its
            // wait.
            if (theApp.m_bSysMenusEnabled == 1 && m_pEngine) {
                m_pEngine->RequestSubScenario(id == ID_LOADSYS ? "LOADSYS" : "SAVESYS");
                m_pEngine->InterruptWait();
            }
            break;
        default: break;
    }
}

void CMainWnd::OpenHelp() {
    if (theApp.m_strHelpFile.empty()) return;
    // Only a regular file inside the data folder is handed to the viewer.
    const std::string path = ResolveGamePath(theApp.m_strDataDir + theApp.m_strHelpFile);
    if (path.empty() || !platform::IsRegularFile(path)) return;
    platform::OpenDocument(path);
}

CCursorWindow* CMainWnd::CursorWindow() { return m_pCursorWindow.get(); }

void CMainWnd::OnKeyDown(int key, int, unsigned) {
    // A replayed Enter whose key is not down is no press.
    if (key == VK_RETURN && !IsKeyDownNow(VK_RETURN)) return;
    // Latched ahead of the menu test, so theInput knows of the press even when a menu takes the
    // key or the window is inactive.
    if (theInput) theInput->Press(key);
    // The manager is used without a null test here and in the handlers below, so IsAnyMenuOpen may
    // be true only while m_pMenuMgr exists.
    if (IsAnyMenuOpen()) {
        if (m_bActive) m_pMenuMgr->OnKeyDown(key);
        return;
    }
    switch (key) {
        case VK_CONTROL:
            // Further key-downs from a held Ctrl find IsCtrlSkip already set and do nothing, so
            // the voice is not stopped over and over. A press during a slide is ignored, and a
            // later key-down can still start the skip.
            if (!(m_pScreen && m_pScreen->IsAnyWindowSliding()) && m_pEngine && !m_pEngine->IsCtrlSkip())
                HandleSkipInput(1);
            break;
        case VK_SHIFT:
            if (m_pEngine) m_pEngine->SetShiftSkip(true);
            // Shift only ever brings the windows back: the toggle hides them just when they are
            // visible, and that case is ruled out here.
            if (WindowsShowState(m_pScreen) != MSG_SHOW_VISIBLE) ToggleMessageWindows();
            break;
        case VK_ESCAPE:
        case VK_SPACE: ToggleMessageWindows(); break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (m_pScreen) m_pScreen->OnWindowKeyDown(key);
            Point cursor{-1, -1};
            GetCursorClientPos(cursor.x, cursor.y);
            m_clickAreas.Navigate(DirectionOf(key), cursor);
            break;
        }
        case VK_RETURN:
            // Hidden windows do not get the Enter press; its release shows them again in OnKeyUp.
            if (m_pScreen && WindowsShowState(m_pScreen) != MSG_SHOW_HIDDEN) m_pScreen->OnWindowKeyDown(key);
            if (m_clickAreas.IsWaiting()) {
                // Enter answers the choice the keys made; without one, the corner's area.
                const int chosen = m_clickAreas.KeyChoice();
                m_clickAreas.EndWait(chosen >= 0 ? chosen : m_clickAreas.HitTest({0, 0}), 1);
            }
            break;
        default: break;
    }
}

void CMainWnd::OnKeyUp(int key, int, unsigned) {
    if (theInput) theInput->Release(key);
    // Unlike a press, a release reaches the menu even while the window is inactive, so a key that
    // went down earlier does not stay down for it.
    if (IsAnyMenuOpen()) {
        m_pMenuMgr->OnKeyUp(key);
        return;
    }
    // Quick save and quick load act on the release.
    if (key == VK_F3 || key == VK_F4) {
        if (key == VK_F3) OnQuickSaveKey();
        else OnQuickLoadKey();
        // The message windows and the backlog keys never see these two releases.
        return;
    }
    if (m_pScreen && WindowsShowState(m_pScreen) != MSG_SHOW_HIDDEN) m_pScreen->OnWindowKeyUp(key);
    switch (key) {
        case VK_CONTROL: HandleSkipInput(-1); break;
        case VK_SHIFT:
            if (m_pEngine) m_pEngine->SetShiftSkip(false);
            break;
        case VK_RETURN:
            if (WindowsShowState(m_pScreen) == MSG_SHOW_HIDDEN) ToggleMessageWindows();
            // Each release of Enter is one click on the picture.
            m_bSyntheticClick = 1;
            // The point lies outside the picture, so m_bSyntheticClick is what makes OnLButtonUp
            // accept the click. It also keeps FollowMouse from being called with a place where no
            // mouse is. The flag must be cleared right after, or the next real click would be
            // treated the same way.
            OnLButtonUp(0, {-1, -1});
            m_bSyntheticClick = 0;
            if (m_pEngine && (m_pEngine->IsSkipping(false) || m_pEngine->IsReadSkipping(false)))
                m_pEngine->StopSkipByClick();
            break;
        case VK_ESCAPE: m_bCancelKey = 1; break;
        default: break;
    }
    HandleBacklogKey(key);
}

void CMainWnd::OnLButtonDown(unsigned flags, Point pt) {
    if (!IsPrimaryButtonDownNow()) return;
    if (theInput) theInput->Press(VK_LBUTTON);
    if (IsAnyMenuOpen()) {
        m_pMenuMgr->OnLButtonDown(flags, pt);
        return;
    }
    // While the player has hidden the message windows a click only brings them back, on its release.
    if (WindowsShowState(m_pScreen) == MSG_SHOW_HIDDEN) return;
    if (m_clickAreas.IsWaiting() && (m_clickAreas.KeyChoice() >= 0 || m_bSyntheticClick || IsInside(pt)))
        EndClickAreaWait(pt, 1);
    if (!m_pScreen) return;
    m_pScreen->OnWindowsLButtonDown(flags, pt);
    if (m_pScreen->IsScrolling()) m_pScreen->BeginScrollDrag(pt);
}

void CMainWnd::OnLButtonUp(unsigned flags, Point pt) {
    if (theInput) theInput->Release(VK_LBUTTON);
    if (IsAnyMenuOpen()) {
        m_pMenuMgr->OnLButtonUp(flags, pt);
        return;
    }
    // A click that brings the windows back is spent on that: neither the windows nor waited media
    // get it.
    if (WindowsShowState(m_pScreen) == MSG_SHOW_HIDDEN) {
        ToggleMessageWindows();
    } else {
        if (m_pScreen) m_pScreen->OnWindowsLButtonUp(flags, pt);
        // A click on the picture cuts waited media short, except while a choice is being made.
        if ((m_clickAreas.KeyChoice() >= 0 || m_bSyntheticClick || IsInside(pt)) && !m_clickAreas.IsWaiting() &&
            !(m_pEngine && m_pEngine->GetState() == OP_SELECT))
            InterruptMedia();
    }
    if (!m_bSyntheticClick) m_clickAreas.FollowMouse(pt);
}

void CMainWnd::OnRButtonDown(unsigned flags, Point pt) {
    if (theInput) theInput->LatchPress(VK_RBUTTON);
    if (IsAnyMenuOpen()) {
        if (m_bActive) m_pMenuMgr->OnRButtonDown(flags, pt);
        return;
    }
    if (IsInside(pt) && theApp.m_bRightClickHidesText) {
        PostCommand(ID_TOGGLE_WINDOWS);
    } else if (WindowsShowState(m_pScreen) == MSG_SHOW_HIDDEN) {
        PostCommand(ID_TOGGLE_WINDOWS);
        if (m_pScreen && m_pScreen->IsScrolling()) m_pScreen->OnScrollClick();
        return;
    } else if (m_bRightClickMenu) {
        if (m_pScreen && m_pScreen->IsAnyWindowSliding()) {
            PostCommand(ID_TOGGLE_WINDOWS);
        } else {
            OpenGameMenu();
        }
    }
    if (m_pScreen && m_pScreen->IsScrolling()) m_pScreen->OnScrollClick();
    if (m_clickAreas.GetMode() == CClickAreas::MODE_WAIT_CANCEL) EndClickAreaWait(pt, -1);
}

void CMainWnd::OnRButtonUp(unsigned flags, Point pt) {
    if (theInput) theInput->SetReleased(VK_RBUTTON, true);
    if (IsAnyMenuOpen()) m_pMenuMgr->OnRButtonUp(flags, pt);
}

void CMainWnd::OnMButtonDown(unsigned flags, Point pt) {
    if (IsAnyMenuOpen()) m_pMenuMgr->OnMButtonDown(flags, pt);
}

void CMainWnd::OnMButtonUp(unsigned flags, Point pt) {
    // The middle button acts on its release, while the right button acts on its press.
    if (IsAnyMenuOpen()) m_pMenuMgr->OnMButtonUp(flags, pt);
    else PostCommand(ID_TOGGLE_WINDOWS);
}

void CMainWnd::OnMouseMove(unsigned flags, Point) {
    if (m_bClosing) return;
    // Where the cursor is now, not where the message says it was.
    Point cursor{-1, -1};
    GetCursorClientPos(cursor.x, cursor.y);
    if (IsAnyMenuOpen()) {
        if (m_bActive) m_pMenuMgr->OnMouseMove(flags, cursor);
        return;
    }
    if (m_bActive && m_pScreen) m_pScreen->OnWindowsMouseMove(flags, cursor);
    if (m_clickAreas.IsWaiting()) m_clickAreas.TrackCursor(cursor);
    if (cursor != m_ptLastMouse) {
        m_clickAreas.FollowMouse(cursor);
        m_ptLastMouse = cursor;
    }
    if (m_pScreen && m_pScreen->IsScrolling()) m_pScreen->OnScrollDrag(IsPrimaryButtonDownNow() ? 1u : 0u, cursor);
}

void CMainWnd::OnMouseWheel(unsigned flags, int delta, Point pt) {
    if (IsAnyMenuOpen()) m_pMenuMgr->OnMouseWheel(flags, delta, pt);
    else HandleWheel(delta);
}

// The code tells how the wait ended: 1 for a left click, as for Enter in OnKeyDown, and -1 for a
// right-click cancel.
void CMainWnd::EndClickAreaWait(Point pt, int code) { m_clickAreas.EndWait(m_clickAreas.HitTest(pt), code); }

void CMainWnd::ToggleMessageWindows() {
    // A menu on top keeps the windows as they are under it.
    if (m_bClosing || IsAnyMenuOpen() || !m_pScreen) return;
    // The argument is true to hide and false to show. Visible windows are hidden; both other
    // states, hidden and none, ask for them to be shown.
    m_pScreen->SlideHideAllWindows(WindowsShowState(m_pScreen) == MSG_SHOW_VISIBLE);
}

// Mode 0 toggles the lasting skip, 1 is Ctrl going down and -1 is Ctrl coming up. With skip off,
// mode 0 finds wasOff true, turns skipping on and stops the voice; the next call finds it false,
// turns skipping off and leaves the voice alone.
void CMainWnd::HandleSkipInput(int mode) {
    if (!m_pEngine || m_bClosing) return;
    // Read before anything changes, since both the window toggle and the new skip mode depend on
    // the state at entry.
    const bool wasOff = !m_pEngine->IsSkipping(true);
    CSoundDevice* device = m_pSound ? m_pSound->GetDevice() : nullptr;
    const auto stopVoice = [device] {
        if (device && device->IsPlaying(SLOT_VOICE)) device->Stop(SLOT_VOICE, false);
    };
    if (WindowsShowState(m_pScreen) != MSG_SHOW_VISIBLE) {
        // Letting go of Ctrl must not bring hidden windows back, so it ends the skip and leaves
        // before the toggle.
        if (mode == -1) {
            m_pEngine->SetCtrlSkip(false);
            return;
        }
        // Skipping with the text hidden would skip unseen.
        if (wasOff) ToggleMessageWindows();
    }
    if (mode == 0) {
        m_pEngine->SetSkipMode(wasOff);
        if (wasOff) stopVoice();
    } else if (mode == 1) {
        m_pEngine->SetCtrlSkip(true);
        stopVoice();
    } else {
        m_pEngine->SetCtrlSkip(false);
    }
}

void CMainWnd::ToggleReadSkip() {
    if (!m_pEngine) return;
    // Flips the request bit alone and keeps the others: 1 becomes 3, and 3 becomes 1 again.
    const uint8_t flags = m_pEngine->GetReadSkipFlags() ^ READ_SKIP_REQUEST;
    m_pEngine->SetReadSkipFlags(flags);
    if (flags & READ_SKIP_REQUEST) {
        // Turning read-skip on ends the ordinary skip, so the two are not started on top of each
        // other from here.
        m_pEngine->SetSkipMode(false);
        CSoundDevice* device = m_pSound ? m_pSound->GetDevice() : nullptr;
        if (device && device->IsPlaying(SLOT_VOICE)) device->Stop(SLOT_VOICE, false);
    }
    // Runs whether read-skip was turned on or off, so the player has the text in view after
    // either.
    if (WindowsShowState(m_pScreen) != MSG_SHOW_VISIBLE) ToggleMessageWindows();
}

// Cuts a playing voice, a sound effect the engine waits for and a movie, in that order; one click
// can end more than one of them. Without a sound device the first two are passed over, but the
// movie is still interrupted.
void CMainWnd::InterruptMedia() {
    CSoundDevice* device = m_pSound ? m_pSound->GetDevice() : nullptr;
    bool cut = false;
    if (device && m_pEngine) {
        if (m_pEngine->IsSameVoice() && device->IsPlaying(SLOT_VOICE)) {
            m_pEngine->SetChannelState(SLOT_VOICE, CHANNEL_LOADED);
            device->Stop(SLOT_VOICE, false);
            // The engine is resumed only if it was waiting for this voice; otherwise the voice
            // just falls silent. The state has to be tested before it is reset on the next line.
            if (m_pEngine->GetVoiceState() == VOICE_WAITED) m_pEngine->Resume();
            m_pEngine->SetVoiceState(VOICE_NONE);
            cut = true;
        }
        const int waited = m_pEngine->GetWaitedSe();
        // A negative slot means that no effect is waited for. It is set back to -1 before Resume,
        // so the engine does not go on with the old wait still recorded.
        if (waited >= 0 && device->IsPlaying(waited)) {
            device->Stop(waited, false);
            m_pEngine->SetWaitedSe(-1);
            m_pEngine->Resume();
            cut = true;
        }
    }
    if (cut && m_pCursorMgr) {
        // The click-wait cursor comes back when a message still waits.
        if (m_pScreen && m_pScreen->IsAnyWindowWaitingClick()) m_pCursorMgr->SetTemporary(0);
        else m_pCursorMgr->EndTemporary();
    }
    InterruptMovie();
}

void CMainWnd::HandleWheel(int delta) {
    // A turn away from the player looks back.
    if (delta > 0) OpenBacklogIfAllowed();
}

void CMainWnd::HandleBacklogKey(int key) {
    // OnKeyUp is the caller, so Page Up and Home act on their release, and not while a menu is
    // open.
    if (key == VK_PRIOR || key == VK_HOME) OpenBacklogIfAllowed();
}

// The one gate for the wheel, the keys and the window command. It needs permission, a stage whose
// message windows have a backlog, and a window that is not closing; otherwise the request is
// dropped silently.
void CMainWnd::OpenBacklogIfAllowed() {
    CMsgWindowSetBase* windows = m_pScreen ? m_pScreen->MsgWindows() : nullptr;
    if (m_bBacklogAllowed && windows && windows->HasBacklog() && !m_bClosing) OpenBacklogMenu();
}

// Takes down what the running scene has on screen and in the sound slots before the engine
// restarts at TITLE. The restart stays last, so that nothing the title puts up is closed by the
// steps before it.
void CMainWnd::ReturnToTitle() {
    if (m_pEngine) m_pEngine->ClearInterrupt();
    if (m_pScreen) m_pScreen->Kan().Stop();
    if (CSoundDevice* device = m_pSound ? m_pSound->GetDevice() : nullptr)
        for (int slot = 0; slot < SE_SLOT_COUNT; ++slot) device->Stop(slot, false);
    if (m_pCursorMgr) m_pCursorMgr->EndTemporary();
    if (m_pMovie && m_pMovie->IsPlaying()) {
        // InterruptMovie would resume the engine in the old scene, so the movie is ended directly.
        EndMovie();
        if (platform::Host* host = platform::GetHost()) host->Raise();
    }
    // CancelWait takes no area and no code, so unlike EndWait it is given no answer.
    m_clickAreas.CancelWait();
    if (m_pScreen) {
        m_pScreen->CloseAllMessageWindows();
        m_pScreen->CloseAllSelectWindows();
    }
    if (m_pEngine) m_pEngine->Restart("TITLE");
}
