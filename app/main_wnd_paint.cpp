#include "core/game_app.h"
#include "app/main_wnd.h"
#include "core/message_box.h"
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "ui/layer/sys_menu_manager.h"
#include "sound/movie_player.h"
#include "platform/host.h"

namespace {

// The low four bits of type choose the buttons and the next four the icon: 0x24 splits into 0x04
// for yes and no and 0x20 for the question mark. Other button kinds fall back to a single OK.
platform::MessageBoxButtons ButtonsOf(unsigned type) {
    switch (type & 0x0F) {
        case MB_OKCANCEL: return platform::MessageBoxButtons::OkCancel;
        case MB_YESNO: return platform::MessageBoxButtons::YesNo;
        default: return platform::MessageBoxButtons::Ok;
    }
}

platform::MessageBoxIcon IconOf(unsigned type) {
    switch (type & 0xF0) {
        case MB_ICONSTOP: return platform::MessageBoxIcon::Stop;
        case MB_ICONQUESTION: return platform::MessageBoxIcon::Question;
        case MB_ICONEXCLAMATION: return platform::MessageBoxIcon::Exclamation;
        case MB_ICONINFORMATION: return platform::MessageBoxIcon::Information;
        default: return platform::MessageBoxIcon::None;
    }
}

int AnswerOf(platform::MessageBoxAnswer a) {
    switch (a) {
        case platform::MessageBoxAnswer::Yes: return IDYES;
        case platform::MessageBoxAnswer::No: return IDNO;
        case platform::MessageBoxAnswer::Cancel: return IDCANCEL;
        default: return IDOK;
    }
}

}  // namespace

// A null rect means the whole client area. A rect wholly outside it ends up empty and is dropped
// by OnPaint.
void CMainWnd::Repaint(const Rect* rect, bool) {
    if (!HasWindow()) return;
    OnPaint(rect ? IntersectRects(*rect, Rect{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT})
                 : Rect{0, 0, CLIENT_WIDTH, CLIENT_HEIGHT});
}

void CMainWnd::OnPaint(const Rect& rect) {
    if (rect.IsEmpty()) return;
    if (IsAnyMenuOpen()) PaintMenuBackground(rect);
    else if (m_pScreen) m_pScreen->OnPaint(&rect);
    else ShowPicture(rect);
    // The movie's rectangle lies over the stage, as a child window did.
    if (m_pMovie) m_pMovie->Repaint();
}

// While a menu is open the window shows the frozen picture the menus draw into.
void CMainWnd::PaintMenuBackground(const Rect& rect) {
    if (m_pMenuMgr) {
        CSurface window;
        // The view lies on m_workPixels itself, so what the menus draw through it is what
        // ShowPicture presents afterwards.
        window.CreateView(reinterpret_cast<uint8_t*>(m_workPixels.data()), CLIENT_WIDTH, CLIENT_HEIGHT);
        m_pMenuMgr->DrawBackground(window, rect);
    }
    ShowPicture(rect);
}

CSurface* CMainWnd::GetMenuBackground() const { return m_pMenuMgr ? m_pMenuMgr->Background() : nullptr; }

CSurface* CMainWnd::GetThumbnailStrip() const { return m_pMenuMgr ? m_pMenuMgr->ThumbnailStrip() : nullptr; }

void CMainWnd::ShowPicture(const Rect& rect) {
    if (platform::Host* host = platform::GetHost())
        host->Present(m_workPixels.data(), platform::Rect{rect.left, rect.top, rect.right, rect.bottom});
}

int CMainWnd::ShowMessage(const std::string& text, unsigned type) { return MessageBox(text, theApp.m_strTitle, type); }

// A box without a caption of its own carries the game's title, as every box of the framework does.
int CMainWnd::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    // The old values are put back instead of zero, so a box opened from within another leaves the
    // outer one's state intact. While m_bInMessageBox is set, OnAppActivate does not leave full
    // screen or minimise when the focus is lost, and with m_bRightClickMenu off a right click
    // cannot open the game menu.
    const uint8_t inBox = m_bInMessageBox, rightClickMenu = m_bRightClickMenu;
    m_bInMessageBox = 1;
    m_bRightClickMenu = 0;
    const auto answer =
        platform::AskPlayer(text, caption.empty() ? theApp.m_strTitle : caption, ButtonsOf(type), IconOf(type));
    m_bInMessageBox = inBox;
    m_bRightClickMenu = rightClickMenu;
    return AnswerOf(answer);
}
