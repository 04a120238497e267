// The main window as the door to the menu manager.
#include "app/main_wnd.h"
#include "scenario/scenario_engine.h"
#include "ui/layer/sys_menu_manager.h"

bool CMainWnd::OpenConfigMenu() { return m_pMenuMgr && m_pMenuMgr->OpenConfig(); }

bool CMainWnd::OpenSaveMenu() { return m_pMenuMgr && m_pMenuMgr->OpenSave(); }

bool CMainWnd::OpenLoadMenu() { return m_pMenuMgr && m_pMenuMgr->OpenLoad(); }

bool CMainWnd::OpenGameMenu() {
    if (!m_pMenuMgr) return false;
    if (m_pEngine) m_pEngine->SnapshotSounds();
    return m_pMenuMgr->OpenGameMenu();
}

bool CMainWnd::OpenBacklogMenu() { return m_pMenuMgr && m_pMenuMgr->OpenBacklog(); }

bool CMainWnd::IsMenuOpen(int index) const { return m_pMenuMgr && m_pMenuMgr->IsOpen(index); }

bool CMainWnd::NotifyGameLoaded() { return m_pMenuMgr && m_pMenuMgr->NotifyGameLoaded(); }

void CMainWnd::SetMenuMode(int index, int32_t mode) {
    if (m_pMenuMgr) m_pMenuMgr->SetMode(index, mode);
}

void CMainWnd::SetMenuResourceName(int index, int slot, const std::string& name) {
    if (m_pMenuMgr) m_pMenuMgr->SetResourceName(index, slot, name.c_str());
}

bool CMainWnd::PlayMenuSound(const char* name, bool skip, int volume) {
    return m_pMenuMgr && m_pMenuMgr->PlaySe(name, skip, volume);
}
