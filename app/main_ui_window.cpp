#include "app/main_ui_window.h"

#include "core/frame_timer.h"
#include "core/input_state.h"
#include "core/message_box.h"
#include "app/cursor_manager.h"
#include "app/main_wnd.h"
#include "resources/save_file.h"
#include "resources/save_slot.h"
#include "scenario/scenario_engine.h"
#include "ui/message/msg_window_set.h"

#include <algorithm>
#include <cstring>

void CMainUiWindow::Repaint(const Rect& rect) { m_wnd.Repaint(&rect); }

CScreen* CMainUiWindow::Stage() { return m_wnd.m_pScreen.get(); }

CSoundSystem* CMainUiWindow::SoundSystem() { return m_wnd.m_pSound.get(); }

CImageFileSet* CMainUiWindow::ImageSet() { return m_wnd.m_pImageSet.get(); }

CFileSet* CMainUiWindow::SeSet() { return m_wnd.m_pSeSet.get(); }

CFileSet* CMainUiWindow::VoiceSet() { return m_wnd.m_pVoiceSet.get(); }

CMixer* CMainUiWindow::Mixer() { return m_wnd.m_pMixer.get(); }

CSurface* CMainUiWindow::MenuBackground() { return m_wnd.GetMenuBackground(); }

CSurface* CMainUiWindow::ThumbnailStrip() { return m_wnd.GetThumbnailStrip(); }

// The message windows do not exist yet, so there is no frame to draw into.
CSurface* CMainUiWindow::WindowFrameSurface() {
    return m_wnd.m_pMsgWindowSet ? m_wnd.m_pMsgWindowSet->GetFrameSurface(0) : nullptr;
}

// The same rule as CMainStageWindow::EffectSpeed: at most 100, and 0 without an open save file.
// Change both together, or menu fades and stage effects will treat the setting differently.
int CMainUiWindow::EffectSpeed() {
    if (!theSaveFile.IsOpen()) return 0;
    return std::min<int>(theSaveFile.Header().effectSpeed, 100);
}

bool CMainUiWindow::IsAdvanceRequested() { return theInput && theInput->IsAdvanceRequested(); }

// The rest of the per-pass update (sound fades, the CD) goes on while a menu's
// fade holds the thread; the menu manager does not run again inside itself.
bool CMainUiWindow::WaitInEffect(uint32_t ms) {
    // The tick comes first, so that UpdateFrame works with this pass's time and not the previous
    // one. The result is that of the wait: false once a close request waits, and the fade should
    // then stop.
    theFrameTimer.Tick();
    m_wnd.UpdateFrame(theFrameTimer.m_dwNow);
    return m_wnd.WaitInBlockingLoop(ms);
}

bool CMainUiWindow::GetSlotInfo(int slot, char* block) {
    return m_wnd.m_pEngine && m_wnd.m_pEngine->GetSlotInfo(slot, block);
}

// This and IsSlotUsed are static engine functions, so they need no engine object, unlike the other
// slot calls here.
int CMainUiWindow::FindNewestSlot() { return CScenarioEngine::FindNewestSlot(); }

bool CMainUiWindow::IsSlotUsed(int slot) { return CScenarioEngine::IsSlotUsed(slot); }

bool CMainUiWindow::GetSlotDate(int slot, SlotDate& date) {
    return m_wnd.m_pEngine && m_wnd.m_pEngine->GetSlotDate(slot, date);
}

bool CMainUiWindow::SaveSlot(int slot) { return m_wnd.m_pEngine && m_wnd.m_pEngine->SaveSlot(slot, -1); }

bool CMainUiWindow::LoadGame(int slot) { return m_wnd.m_pEngine && m_wnd.m_pEngine->LoadGame(slot); }

bool CMainUiWindow::LoadSlotThumbnail(int slot) { return m_wnd.LoadSlotThumbnail(slot); }

std::string CMainUiWindow::ThumbImage() {
    // The length is bounded by the array, so a name that fills all 260 bytes without a terminating
    // zero is still read only up to the end. The caller gets its own copy.
    return std::string(m_wnd.m_szThumbImage, strnlen(m_wnd.m_szThumbImage, sizeof m_wnd.m_szThumbImage));
}

void CMainUiWindow::ShowNotice(const std::string& text) { m_wnd.ShowMessage(text, MB_OK); }

// Answers 0 while there is no cursor manager, and SetNormalCursor then drops its value, so a
// cursor set that early is not remembered.
int CMainUiWindow::NormalCursor() const { return m_wnd.m_pCursorMgr ? m_wnd.m_pCursorMgr->GetNormalSlot() : 0; }

void CMainUiWindow::SetNormalCursor(int id) {
    if (m_wnd.m_pCursorMgr) m_wnd.m_pCursorMgr->SetNormal(id);
}

bool CMainUiWindow::IsRightClickMenu() const { return m_wnd.m_bRightClickMenu != 0; }

void CMainUiWindow::SetRightClickMenu(bool on) { m_wnd.m_bRightClickMenu = on ? 1 : 0; }

void CMainUiWindow::FlushEngineInput() {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->FlushInput();
}

// Despite the name nothing is queued: the window's mouse handler runs before this returns, with no
// button flags. PostClose and PostCommand do go through the host's event queue.
void CMainUiWindow::PostMouseMove(Point point) { m_wnd.OnMouseMove(0, point); }

void CMainUiWindow::PostClose() { m_wnd.PostClose(); }

void CMainUiWindow::PostCommand(int id) { m_wnd.PostCommand(id); }

// Passes false for force.
void CMainUiWindow::SwitchScreenMode(bool full) { m_wnd.SwitchScreenMode(full, false); }

void CMainUiWindow::SetVariable(int index, int32_t value) {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->SetVariable(index, value);
}

// Asks for the strict skip state only; unlike CMainStageWindow::IsStrictSkipping it does not ask
// about read skipping.
bool CMainUiWindow::IsSkipping() { return m_wnd.m_pEngine && m_wnd.m_pEngine->IsSkipping(true); }

uint8_t CMainUiWindow::ReadSkipFlags() { return m_wnd.m_pEngine ? m_wnd.m_pEngine->GetReadSkipFlags() : 0; }

bool CMainUiWindow::IsTextSpeedOn() { return m_wnd.m_pEngine && m_wnd.m_pEngine->IsTextSpeedOn(); }

bool CMainUiWindow::IsQuickSaveEnabled() const { return m_wnd.m_bQuickSaveEnabled != 0; }

bool CMainUiWindow::IsQuickLoadEnabled() const { return m_wnd.m_bQuickLoadEnabled != 0; }

void CMainUiWindow::SetQuickSaveEnabled(bool on) { m_wnd.m_bQuickSaveEnabled = on ? 1 : 0; }

void CMainUiWindow::SetQuickLoadEnabled(bool on) { m_wnd.m_bQuickLoadEnabled = on ? 1 : 0; }

bool CMainUiWindow::HasQuickSave() { return m_wnd.HasQuickSave(); }

bool CMainUiWindow::QuickLoad() { return m_wnd.QuickLoad(); }

// Hands the window itself over as the context argument.
void CMainUiWindow::OnQuickLoadAnswer(int answer) { m_wnd.OnQuickLoadAnswer(answer, &m_wnd); }
