#include "app/main_ui_window.h"

#include "app/core/message_box.h"
#include "app/cursor_manager.h"
#include "app/main_wnd.h"
#include "scenario/scenario_engine.h"

void CMainUiWindow::Repaint(const Rect& rect) { m_wnd.Repaint(&rect); }

CScreen* CMainUiWindow::Stage() { return m_wnd.m_pScreen.get(); }

CSoundSystem* CMainUiWindow::SoundSystem() { return m_wnd.m_pSound.get(); }

CImageFileSet* CMainUiWindow::ImageSet() { return m_wnd.m_pImageSet.get(); }

CFileSet* CMainUiWindow::SeSet() { return m_wnd.m_pSeSet.get(); }

void CMainUiWindow::ShowNotice(const std::string& text) { m_wnd.ShowMessage(text, MB_OK); }

int CMainUiWindow::NormalCursor() const { return m_wnd.m_pCursorMgr ? m_wnd.m_pCursorMgr->GetNormalSlot() : 0; }

void CMainUiWindow::SetNormalCursor(int id) {
    if (m_wnd.m_pCursorMgr) m_wnd.m_pCursorMgr->SetNormal(id);
}

bool CMainUiWindow::IsRightClickMenu() const { return m_wnd.m_bRightClickMenu != 0; }

void CMainUiWindow::SetRightClickMenu(bool on) { m_wnd.m_bRightClickMenu = on ? 1 : 0; }

void CMainUiWindow::FlushEngineInput() {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->FlushInput();
}

void CMainUiWindow::PostMouseMove(Point point) { m_wnd.OnMouseMove(0, point); }
