#include "app/main_engine_window.h"

#include "app/cursor_manager.h"
#include "app/main_wnd.h"
#include "graphics/screen.h"
#include "ui/layer/sys_menu_manager.h"
#include "core/game_app.h"
#include "resources/image_file_set.h"

#include <algorithm>
#include <cstring>

int CMainEngineWindow::ShowMessage(const std::string& text, unsigned type) { return m_wnd.ShowMessage(text, type); }

void CMainEngineWindow::PostClose() { m_wnd.PostClose(); }

bool CMainEngineWindow::IsClosing() const { return m_wnd.m_bClosing != 0; }

bool CMainEngineWindow::IsAnyMenuOpen() const { return m_wnd.IsAnyMenuOpen(); }

bool CMainEngineWindow::IsAnimationPlaying() const { return m_wnd.IsAnimationPlaying(); }

void CMainEngineWindow::Repaint() { m_wnd.Repaint(nullptr); }

void CMainEngineWindow::UpdateFrame(uint32_t now) { m_wnd.UpdateFrame(now); }

bool CMainEngineWindow::WaitInBlockingLoop(uint32_t ms) { return m_wnd.WaitInBlockingLoop(ms); }

void CMainEngineWindow::StartPendingFade() { m_wnd.StartPendingFade(); }

// The window keeps ownership here and in the getters below; the pointer is null while the window
// has no such object.
CScreen* CMainEngineWindow::Stage() { return m_wnd.m_pScreen.get(); }

CSoundSystem* CMainEngineWindow::SoundSystem() { return m_wnd.m_pSound.get(); }

CMixer* CMainEngineWindow::Mixer() { return m_wnd.m_pMixer.get(); }

CCdAudio* CMainEngineWindow::CdAudio() { return m_wnd.m_pCdAudio.get(); }

CMoviePlayer* CMainEngineWindow::MoviePlayer() { return m_wnd.m_pMovie.get(); }

// Without a cursor manager the request is dropped silently, as in the other cursor calls.
void CMainEngineWindow::SetNormalCursor(int id) {
    if (m_wnd.m_pCursorMgr) m_wnd.m_pCursorMgr->SetNormal(id);
}

void CMainEngineWindow::SetTemporaryCursor(int id) {
    if (m_wnd.m_pCursorMgr) m_wnd.m_pCursorMgr->SetTemporary(id);
}

void CMainEngineWindow::EndTemporaryCursor() {
    if (m_wnd.m_pCursorMgr) m_wnd.m_pCursorMgr->EndTemporary();
}

CCursorWindow* CMainEngineWindow::CursorWindow() { return m_wnd.CursorWindow(); }

void CMainEngineWindow::ShowCursorNow(int id) {
    if (m_wnd.m_pCursorMgr) m_wnd.m_pCursorMgr->ShowNow(id);
}

CFileSet* CMainEngineWindow::SeSet() { return m_wnd.m_pSeSet.get(); }

CFileSet* CMainEngineWindow::VoiceSet() { return m_wnd.m_pVoiceSet.get(); }

CFileSet* CMainEngineWindow::MusicSet() { return m_wnd.m_pMusicSet.get(); }

void CMainEngineWindow::SetRightClickMenu(bool on) { m_wnd.m_bRightClickMenu = on ? 1 : 0; }

void CMainEngineWindow::SetQuickSaveEnabled(bool on) { m_wnd.m_bQuickSaveEnabled = on ? 1 : 0; }

void CMainEngineWindow::SetQuickLoadEnabled(bool on) { m_wnd.m_bQuickLoadEnabled = on ? 1 : 0; }

std::string CMainEngineWindow::ThumbImage() const {
    // The length is bounded by the buffer, so reading stops at its end even if no zero byte is
    // found.
    return std::string(m_wnd.m_szThumbImage, strnlen(m_wnd.m_szThumbImage, sizeof m_wnd.m_szThumbImage));
}

void CMainEngineWindow::SetThumbImage(const std::string& name) {
    // Clearing the whole buffer first supplies the ending zero, because copy() writes none. One
    // byte is held back for it, so a name that is too long is cut.
    std::memset(m_wnd.m_szThumbImage, 0, sizeof m_wnd.m_szThumbImage);
    name.copy(m_wnd.m_szThumbImage, sizeof m_wnd.m_szThumbImage - 1);
}

void CMainEngineWindow::SetMenuMode(int index, int32_t mode) { m_wnd.SetMenuMode(index, mode); }

void CMainEngineWindow::SetMenuResourceName(int index, int slot, const std::string& name) {
    m_wnd.SetMenuResourceName(index, slot, name);
}

bool CMainEngineWindow::IsBacklogAllowed() const { return m_wnd.m_bBacklogAllowed != 0; }

void CMainEngineWindow::SetBacklogAllowed(bool on) { m_wnd.m_bBacklogAllowed = on ? 1 : 0; }

bool CMainEngineWindow::IsConfirmMenuOpen() const { return m_wnd.IsMenuOpen(MENU_CONFIRM); }

bool CMainEngineWindow::OpenConfirmMenu(int mode, std::function<void(int)> onAnswer) {
    // The mode is stored before the menu opens, so that it is in place when OpenConfirmMenu runs.
    m_wnd.SetMenuMode(MENU_CONFIRM, mode);
    return m_wnd.OpenConfirmMenu("", std::move(onAnswer));
}

void CMainEngineWindow::CloseGameWindows() {
    if (!m_wnd.m_pScreen) return;
    m_wnd.m_pScreen->CloseAllMessageWindows();
    m_wnd.m_pScreen->CloseAllSelectWindows();
}

bool CMainEngineWindow::OpenConfigMenu() { return m_wnd.OpenConfigMenu(); }

bool CMainEngineWindow::OpenSaveMenu() { return m_wnd.OpenSaveMenu(); }

bool CMainEngineWindow::OpenLoadMenu() { return m_wnd.OpenLoadMenu(); }

bool CMainEngineWindow::OpenTitleMenu(int variable) { return m_wnd.OpenTitleMenu(variable); }
// Kinds count from 1 in the order of the table: kind 1 is the image set, kind 3 the MIDI set and
// kind 6 the data set. Each row pairs a set with the folder it is read from and the cache value
// for Open.
bool CMainEngineWindow::ReopenFileSet(int kind, const std::string& name) {
    struct Place { CFileSet* set; const std::string& folder; int cache; };
    const Place places[] = {
        {m_wnd.m_pImageSet.get(), theApp.m_strDataDir, 10}, {m_wnd.m_pSeSet.get(), theApp.m_strDataDir, 3},
        {m_wnd.m_pMidiSet.get(), theApp.m_strMusicDir, 0},  {m_wnd.m_pVoiceSet.get(), theApp.m_strVoiceDir, 0},
        {m_wnd.m_pMusicSet.get(), theApp.m_strMusicDir, 0}, {m_wnd.m_pDataSet.get(), theApp.m_strDataDir, 3},
    };
    // Kind 0 would index the table at -1.
    if (kind < 1) return false;
    // Kinds above 6 fall on the last row: kind 9 becomes 6 and picks places[5], the data set.
    const Place& p = places[std::min(kind, 6) - 1];
    // The result is true only if the set exists, the folder resolves, the open succeeds and at
    // least one part was found; the tests run in that order and stop at the first failure.
    const std::string folder = ResolveGameFolder(p.folder);
    // The set object stays, so whoever holds it keeps a valid one.
    return p.set && !folder.empty() && p.set->Open(folder, name, p.cache, 0) && p.set->PartCount() > 0;
}

CSelectWnd* CMainEngineWindow::SelectWnd() { return m_wnd.m_pSelectWnd.get(); }
