// The main window's doors to the menu manager, and the quit question.
#include "app/main_wnd.h"
#include "scenario/scenario_engine.h"
#include "sound/movie_player.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/confirm_menu.h"

namespace {
const char* const QUIT_QUESTION = "ゲームを終了しますか？";
}

void CMainWnd::SetMenuMode(int index, int mode) {
    if (m_pMenuMgr) m_pMenuMgr->SetMode(index, mode);
}

bool CMainWnd::OpenConfirmMenu(const char* text, std::function<void(int)> onAnswer) {
    return m_pMenuMgr && m_pMenuMgr->OpenConfirm(text, std::move(onAnswer));
}

bool CMainWnd::OpenConfigMenu() { return m_pMenuMgr && m_pMenuMgr->OpenConfig(); }

bool CMainWnd::OpenTitleMenu(int variable) { return m_pMenuMgr && m_pMenuMgr->OpenTitle(variable); }

bool CMainWnd::IsMenuOpen(int index) const { return m_pMenuMgr && m_pMenuMgr->IsOpen(index); }

void CMainWnd::OnClose() {
    const bool moviePlays = m_pMovie && m_pMovie->IsPlaying();
    if (m_bClosing || !m_pMovie || moviePlays) {
        m_bClosing = 1;
        DestroyWindow();
        return;
    }
    if (IsMenuOpen(MENU_CONFIRM)) return;
    SetMenuMode(MENU_CONFIRM, CONFIRM_QUIT);
    // Without the question's pictures there is no asking: the window closes.
    if (!OpenConfirmMenu(QUIT_QUESTION, [this](int answer) { OnQuitAnswer(answer, this); })) {
        m_bClosing = 1;
        DestroyWindow();
    }
}

int CMainWnd::OnQuitAnswer(int answer, void*) {
    if (answer == 1) {
        m_bClosing = 1;
        PostClose();
    } else if (m_pEngine) {
        // The click that answered must not also advance the scenario.
        m_pEngine->HoldInput();
    }
    return 1;
}

// A save records the sounds of the moment the screen opened; the game menu
// took them when it opened, before its own sounds.
bool CMainWnd::OpenSaveMenu() {
    if (!m_pMenuMgr) return false;
    if (m_pEngine) m_pEngine->SnapshotSounds();
    return m_pMenuMgr->OpenSave();
}

bool CMainWnd::OpenLoadMenu() { return m_pMenuMgr && m_pMenuMgr->OpenLoad(); }

bool CMainWnd::OpenGameMenu() {
    if (!m_pMenuMgr) return false;
    if (m_pEngine) m_pEngine->SnapshotSounds();
    return m_pMenuMgr->OpenGameMenu();
}

bool CMainWnd::OpenBacklogMenu() { return m_pMenuMgr && m_pMenuMgr->OpenBacklog(); }

bool CMainWnd::NotifyGameLoaded() { return m_pMenuMgr && m_pMenuMgr->NotifyGameLoaded(); }

void CMainWnd::SetMenuResourceName(int index, int slot, const std::string& name) {
    if (m_pMenuMgr) m_pMenuMgr->SetResourceName(index, slot, name.c_str());
}

bool CMainWnd::PlayMenuSound(const char* name, bool skip, int volume) {
    return m_pMenuMgr && m_pMenuMgr->PlaySe(name, skip, volume);
}
