#include "app/core/game_app.h"
#include "app/core/input_state.h"
#include "app/main_wnd.h"
#include "graphics/screen.h"
#include "app/core/virtual_keys.h"
#include "platform/files/paths.h"
#include "platform/host.h"
#include "platform/process.h"
#include "scenario/scenario_engine.h"

namespace {

constexpr int32_t OP_SELECT = 0x18;

}  // namespace

void CMainWnd::HandleEvent(const platform::HostEvent& e) {
    using platform::EventType;
    const Point pt{e.x, e.y};
    switch (e.type) {
        case EventType::AppActivate: OnActivateApp(e.value != 0); break;
        case EventType::WindowActivate: OnActivate(); break;
        case EventType::Size: OnSize(e.value != 0, e.x, e.y); break;
        case EventType::Move: OnMove(e.x, e.y); break;
        case EventType::Paint: OnPaint(Rect{e.rect.left, e.rect.top, e.rect.right, e.rect.bottom}); break;
        case EventType::Close: OnClose(); break;
        case EventType::KeyDown: OnKeyDown(e.value, int(e.param) + 1, 0); break;
        case EventType::KeyUp: OnKeyUp(e.value, 1, 0); break;
        case EventType::MouseMove: OnMouseMove(0, pt); break;
        case EventType::ButtonDown:
            if (e.value == 1) OnLButtonDown(0, pt);
            else if (e.value == 2) OnRButtonDown(0, pt);
            break;
        case EventType::ButtonUp:
            if (e.value == 1) OnLButtonUp(0, pt);
            else if (e.value == 2) OnRButtonUp(0, pt);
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

void CMainWnd::OnKeyDown(int key, int, unsigned) {
    // A replayed Enter whose key is not down is no press.
    if (key == VK_RETURN && !IsKeyDownNow(VK_RETURN)) return;
    if (theInput) theInput->Press(key);
}

void CMainWnd::OnKeyUp(int key, int, unsigned) {
    if (theInput) theInput->Release(key);
}

void CMainWnd::OnLButtonDown(unsigned, Point pt) {
    if (!IsPrimaryButtonDownNow()) return;
    if (theInput) theInput->Press(VK_LBUTTON);
    if (m_pScreen && m_pScreen->IsScrolling()) m_pScreen->BeginScrollDrag(pt);
}

void CMainWnd::OnLButtonUp(unsigned, Point pt) {
    if (theInput) theInput->Release(VK_LBUTTON);
    // A click on the picture stops a movie, except while a choice is being made.
    const bool inside = pt.x >= 0 && pt.y >= 0 && pt.x < CLIENT_WIDTH && pt.y < CLIENT_HEIGHT;
    if (inside && !(m_pEngine && m_pEngine->GetState() == OP_SELECT)) InterruptMovie();
}

void CMainWnd::OnRButtonDown(unsigned, Point) {
    if (theInput) theInput->SetPressed(VK_RBUTTON, true);
    if (m_pScreen && m_pScreen->IsScrolling()) m_pScreen->OnScrollClick();
}

void CMainWnd::OnRButtonUp(unsigned, Point) {
    if (theInput) theInput->SetReleased(VK_RBUTTON, true);
}

void CMainWnd::OnMouseMove(unsigned, Point pt) {
    if (m_pScreen && m_pScreen->IsScrolling()) m_pScreen->OnScrollDrag(IsPrimaryButtonDownNow() ? 1u : 0u, pt);
}

void CMainWnd::OnMouseWheel(unsigned, int, Point) {}
