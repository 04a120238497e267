#include "core/game_app.h"
#include "core/input_state.h"
#include "core/system_messages.h"
#include "app/main_wnd.h"
#include "platform/host.h"

bool CGameApp::InitInstance() {
    m_bMmx = IsMmxAvailable();
    m_strExeDir = GetExeFolder();
    m_nCdDrive = -1;
    if (!LoadConfig()) {
        platform::AskPlayer(MSG_BAD_SETTINGS, MSG_CAPTION_STOP, platform::MessageBoxButtons::Ok,
                            platform::MessageBoxIcon::Stop);
        return false;
    }
    if (CheckSingleInstance(m_strTitle, true)) return false;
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
        theMainWnd->DestroyWindow();
        delete theMainWnd;
        theMainWnd = nullptr;
    }
    CloseInstanceLock();
    delete theInput;
    theInput = nullptr;
    return 0;
}
