#include "app/main_msg_host.h"

#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "app/cursor_manager.h"
#include "app/main_wnd.h"
#include "graphics/screen.h"
#include "resources/save_file.h"
#include "state/read_mark_set.h"
#include "state/var_array.h"
#include "scenario/scenario_engine.h"
#include "sound/sound_device.h"
#include "sound/sound_slots.h"
#include "sound/sound_system.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/message/msg_window.h"
#include "ui/message/msg_window_set.h"

namespace {

// Null when there is no sound system or it has no device, so callers need a single test.
CSoundDevice* Device(CMainWnd& wnd) { return wnd.m_pSound ? wnd.m_pSound->GetDevice() : nullptr; }

}  // namespace

int32_t CMainMsgHost::EngineState() const {
    // Without an engine the state reads as if the engine were at its start.
    return m_wnd.m_pEngine ? m_wnd.m_pEngine->GetState() : CScenarioEngine::ENGINE_START;
}

// The false asks for the looser test; IsSkippingStrict passes true to the same engine method.
bool CMainMsgHost::IsSkipping() const { return m_wnd.m_pEngine && m_wnd.m_pEngine->IsSkipping(false); }

uint8_t CMainMsgHost::ReadSkipFlags() const { return m_wnd.m_pEngine ? m_wnd.m_pEngine->GetReadSkipFlags() : 0; }

bool CMainMsgHost::IsAutoMode() const { return m_wnd.m_pEngine && m_wnd.m_pEngine->IsAutoMode(); }

bool CMainMsgHost::QuickSaveInWaits() const { return m_wnd.m_pEngine && m_wnd.m_pEngine->QuickSaveInWaits(); }

bool CMainMsgHost::WaitAllowsSaveLoad() const {
    // A list of the permitted states: a state added to the engine refuses saving and loading until
    // it is named here.
    switch (EngineState()) {
    case CScenarioEngine::WAIT_INPUT:
    case CScenarioEngine::WAIT_AUTO:
    case CScenarioEngine::WAIT_AUTO_VOICE:
    case CScenarioEngine::WAIT_CLICK:
    case 0x2b:
    case 0x2c: return true;
    default: return false;
    }
}

void CMainMsgHost::SnapshotSounds() {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->SnapshotSounds();
}

bool CMainMsgHost::IsCtrlSkipping() const { return m_wnd.m_pEngine && m_wnd.m_pEngine->IsCtrlSkip(); }

bool CMainMsgHost::IsShiftHeld() const { return IsKeyDownNow(VK_SHIFT); }

bool CMainMsgHost::QuickSaveEnabled() const { return m_wnd.m_bQuickSaveEnabled != 0; }

bool CMainMsgHost::QuickLoadEnabled() const { return m_wnd.m_bQuickLoadEnabled != 0; }

// Read from the save file's header, so this answer does not depend on an engine being there.
bool CMainMsgHost::SkipButtonReadsOnly() const { return theSaveFile.Header().skipMode == 1; }

// Runs the window's command handler before returning, unlike PostCommand, which goes through the
// window's own posting call.
void CMainMsgHost::SendCommand(int id) { m_wnd.OnCommand(id); }

void CMainMsgHost::PostCommand(int id) { m_wnd.PostCommand(id); }

void CMainMsgHost::PostClose() { m_wnd.PostClose(); }

void CMainMsgHost::OpenGameMenu() {
    if (m_wnd.m_pMenuMgr) m_wnd.m_pMenuMgr->OpenGameMenu();
}

bool CMainMsgHost::OpenConfirmMenu(int mode, const char* question, std::function<void(bool)> answer) {
    m_wnd.SetMenuMode(MENU_CONFIRM, mode);
    return m_wnd.OpenConfirmMenu(question, [answer = std::move(answer)](int yes) {
        if (answer) answer(yes == 1);
    });
}

void CMainMsgHost::ReturnToTitle() { m_wnd.ReturnToTitle(); }

void CMainMsgHost::OpenConfigMenu() {
    if (m_wnd.m_pMenuMgr) m_wnd.m_pMenuMgr->OpenConfig();
}

void CMainMsgHost::OpenBacklogMenu() {
    if (m_wnd.m_pMenuMgr) m_wnd.m_pMenuMgr->OpenBacklog();
}

void CMainMsgHost::OpenLoadMenu() {
    if (m_wnd.m_pMenuMgr) m_wnd.m_pMenuMgr->OpenLoad();
}

void CMainMsgHost::OpenSaveMenu() {
    if (m_wnd.m_pMenuMgr) m_wnd.m_pMenuMgr->OpenSave();
}

bool CMainMsgHost::HasBacklog() {
    // The set is reached through the screen here, while BarFramePosition uses the window's own
    // pointer to it.
    CMsgWindowSetBase* set = m_wnd.m_pScreen ? m_wnd.m_pScreen->MsgWindows() : nullptr;
    return set && set->HasBacklog();
}

Point CMainMsgHost::BarFramePosition() {
    // Every bar draws into window 0's frame, so its drawing shows where window 0 stands.
    CMsgWindow* window = m_wnd.m_pMsgWindowSet ? m_wnd.m_pMsgWindowSet->Window(0) : nullptr;
    // Without a window 0 the answer is a default Point, which looks like any real position.
    return window ? window->Position() : Point{};
}

void CMainMsgHost::ResumeEngine() {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->Resume();
}

void CMainMsgHost::SetEngineReady(bool ready) {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->SetReady(ready);
}

bool CMainMsgHost::IsSkippingStrict() const { return m_wnd.m_pEngine && m_wnd.m_pEngine->IsSkipping(true); }

bool CMainMsgHost::IsReadSkipping() const { return m_wnd.m_pEngine && m_wnd.m_pEngine->IsReadSkipping(false); }

void CMainMsgHost::SetReadSkipFlags(uint8_t flags) {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->SetReadSkipFlags(flags);
}

// Three answers: 1 for read, 0 for unread, and -1 when there is no engine or it has no read marks.
// Testing the result as a bool would take -1 for read.
int CMainMsgHost::IsMessageRead() {
    CScenarioEngine* e = m_wnd.m_pEngine.get();
    if (!e || !e->HasReadMarks()) return -1;
    return e->ReadMarks().IsRead(e->CurrentMessageId()) ? 1 : 0;
}

void CMainMsgHost::MarkMessageRead() {
    CScenarioEngine* e = m_wnd.m_pEngine.get();
    // Marks the same message id that IsMessageRead asks about, so a later call for this message
    // gives 1.
    if (e && e->HasReadMarks()) e->ReadMarks().MarkRead(e->CurrentMessageId());
}

void CMainMsgHost::SetSlotInfoLine1(std::string_view text) {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->SetSlotInfoLine1(text);
}

void CMainMsgHost::SetSlotInfoLine2(std::string_view text) {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->SetSlotInfoLine2(text);
}

int32_t CMainMsgHost::VariableValue(uint32_t index) {
    // 0 also stands for a missing engine and cannot be told from a variable that holds 0.
    return m_wnd.m_pEngine ? m_wnd.m_pEngine->Vars().Get(index) : 0;
}

void CMainMsgHost::SetVariable(uint32_t index, int32_t value) {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->Vars().Set(index, value);
}

void CMainMsgHost::StopVoice() {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->StopVoice(0);
}

// Loading and starting are separate steps: PlayLoadedVoice takes no name and relies on what was
// loaded before.
void CMainMsgHost::LoadVoice(std::string_view name) {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->LoadVoice(name);
}

void CMainMsgHost::PlayLoadedVoice() {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->PlayLoadedVoice(true);
}

bool CMainMsgHost::IsVoicePlaying() {
    CSoundDevice* device = Device(m_wnd);
    // Asks about the voice slot alone; sounds in other slots do not count.
    return device && device->IsPlaying(SLOT_VOICE);
}

bool CMainMsgHost::IsWaitedSoundPlaying() {
    CSoundDevice* device = Device(m_wnd);
    return device && device->IsWaitedSoundPlaying();
}

// Paired with EndTemporaryCursor; both act on the cursor manager that the engine's window
// interface also uses, so the two share one temporary cursor.
void CMainMsgHost::SetTemporaryCursor(int id) {
    if (m_wnd.m_pCursorMgr) m_wnd.m_pCursorMgr->SetTemporary(id);
}

void CMainMsgHost::EndTemporaryCursor() {
    if (m_wnd.m_pCursorMgr) m_wnd.m_pCursorMgr->EndTemporary();
}

void CMainMsgHost::RefreshCursor() {
    if (m_wnd.m_pCursorMgr) m_wnd.m_pCursorMgr->Refresh();
}

bool CMainMsgHost::IsAnyMenuOpen() { return m_wnd.IsAnyMenuOpen(); }

void CMainMsgHost::InterruptMedia() { m_wnd.InterruptMedia(); }

bool CMainMsgHost::IsSyntheticClick() { return m_wnd.m_bSyntheticClick != 0; }

// 0 is also the answer when there is no screen.
int CMainMsgHost::MessageWindowState() { return m_wnd.m_pScreen ? m_wnd.m_pScreen->GetWindowsShowState() : 0; }
