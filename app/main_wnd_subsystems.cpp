// What the main window asks of the subsystems that later steps build. Each
// function is the one place where its subsystem joins the window's life.
#include "app/game_app.h"
#include "app/main_wnd.h"
#include "app/message_box.h"

#include <cstdio>

bool CMainWnd::CreateMediaObjects() { return true; }

bool CMainWnd::InitSound() { return true; }

bool CMainWnd::ConfirmSoundProblem(int result, uint32_t code) {
    const int problem = result & 0x0F;
    if (problem != 1 && problem != 2) return true;
    if (problem == 2) {
        theApp.m_bSoundDeviceMissing = 1;
        theApp.m_bVoiceOn = 0;
        theApp.m_bSoundOn = 0;
        theApp.m_bMusicOn = 1;
    }
    const char* message = problem == 1
        ? "この環境ではADPCM形式のファイルが使用できないため、音声、効果音が再生できない場合があります。続行しますか？"
        : "この環境ではDirectSoundの使用ができないため、音声、効果音が再生できません。続行しますか？";
    char text[512];
    std::snprintf(text, sizeof text, "%s ( CODE = %d:%x )", message, (result >> 4) & 0x0F, unsigned(code & 0xFFFF));
    return MessageBox(text, "警告", MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool CMainWnd::CreateStage() { return true; }

bool CMainWnd::CreateEngine() { return true; }

void CMainWnd::CreateMenus() {}

void CMainWnd::CreateSelectWnd() {}

void CMainWnd::ReleaseSkipKeys() {}

bool CMainWnd::IsAnyMenuOpen() const { return false; }

bool CMainWnd::IsAnimationPlaying() const { return false; }

bool CMainWnd::StepAnimation(uint32_t) { return false; }

void CMainWnd::UpdateFrame(uint32_t) {
    if (!IsVisible() || IsMinimized()) return;
}

bool CMainWnd::RunEngineStep(uint32_t) { return true; }

bool CMainWnd::IsIdleWaiting() const { return true; }
