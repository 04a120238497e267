#include <cstdio>

#include "core/game_app.h"
#include "core/input_state.h"
#include "core/system_messages.h"
#include "app/main_wnd.h"
#include "platform/event_host.h"

bool CGameApp::InitInstance() {
    m_bMmx = IsMmxAvailable();
    m_strExeDir = GetExeFolder();
    m_nCdDrive = -1;
    if (!LoadConfig()) {
        platform::AskPlayer(MSG_BAD_SETTINGS, MSG_CAPTION_STOP, platform::MessageBoxButtons::Ok,
                            platform::MessageBoxIcon::Stop);
        return false;
    }
    // One copy runs per title, in a window: a headless run has no window to
    // bring forward and neither refuses nor is refused.
    const platform::Host* host = platform::GetHost();
    const bool headless = host && host->GetDisplayInfo().madeUp;
    if (!headless && CheckSingleInstance(m_strTitle, true)) {
        std::fprintf(stderr, "tessaramune: another copy of %s runs, and one copy runs per title: this start ends\n",
                     platform::ToDisplayText(m_strTitle).c_str());
        return false;
    }
    m_strWndClass = "Tessaramune:" + m_strTitle;
    RegisterWindowClass();
    if (!CheckDisplay()) return false;
    theInput = new CInputState;
    theMainWnd = new CMainWnd;
    if (theMainWnd->CreateMainWindow() == 1) return true;
    delete theMainWnd;
    delete theInput;
    theMainWnd = nullptr;
    theInput = nullptr;
    return false;
}

int CGameApp::ExitInstance() {
    if (m_bConfigLoaded) SaveConfig();
    if (theMainWnd) {
        // The window is destroyed and deleted while the input state still exists.
        theMainWnd->DestroyWindow();
        delete theMainWnd;
        theMainWnd = nullptr;
    }
    CloseInstanceLock();
    delete theInput;
    theInput = nullptr;
    return 0;
}
