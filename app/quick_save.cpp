// Quick save and quick load on F3 and F4 over slots 50 to 59. A quick save is
// made first and told afterwards, so the player is never told "saved" before
// the save is on disk.
#include "core/message_box.h"
#include "core/system_messages.h"
#include "app/main_wnd.h"
#include "resources/save_file.h"
#include "resources/save_slot.h"
#include "scenario/scenario_engine.h"
#include "sound/movie_player.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/confirm_menu.h"

namespace {

bool AnyQuickSlotUsed() {
    for (int n = SAVE_SLOT_FIRST_QUICK; n < SAVE_SLOT_FIRST_QUICK + SAVE_SLOT_QUICK_COUNT; ++n)
        if (IsSaveSlotUsed(theSaveFile, n)) return true;
    return false;
}

}  // namespace

int CMainWnd::FindQuickSlot(bool save) const { return FindQuickSaveSlot(theSaveFile, save); }

bool CMainWnd::HasQuickSave() const { return FindQuickSlot(false) >= 0; }

bool CMainWnd::IsQuickConfirmWanted() const { return theSaveFile.Header().quickNoConfirm == 0; }

bool CMainWnd::QuickSave() {
    const int slot = FindQuickSlot(true);
    if (slot < 0 || !m_pEngine) return false;
    m_pEngine->SnapshotSounds();
    return m_pEngine->SaveSlot(slot, -1);
}

bool CMainWnd::QuickLoad() {
    const int slot = FindQuickSlot(false);
    if (slot < 0) {
        // Quick saves whose dates cannot be read are damaged, as the load screen would say.
        if (AnyQuickSlotUsed()) ShowMessage(MSG_SAVE_READ_FAILED, MB_OK | MB_ICONSTOP);
        return false;
    }
    if (!m_pEngine || !m_pEngine->LoadGame(slot)) return false;
    NotifyGameLoaded();
    return true;
}

bool CMainWnd::QuickKeysAllowed() const {
    return m_pMovie && !m_pMovie->IsPlaying() && !IsMenuOpen(MENU_CONFIRM);
}

void CMainWnd::OnQuickSaveKey() {
    if (!m_bQuickSaveEnabled || !QuickKeysAllowed()) return;
    PlayMenuSound("TITLE01", true, -1);
    if (QuickSave() && IsQuickConfirmWanted()) ShowQuickSaveNotice();
}

void CMainWnd::OnQuickLoadKey() {
    // A used quick slot whose date cannot be read is taken too, so its failure is told.
    if (!m_bQuickLoadEnabled || !m_pEngine || !m_pEngine->AllowsQuickSave() || !AnyQuickSlotUsed() ||
        !QuickKeysAllowed())
        return;
    PlayMenuSound("TITLE01", true, -1);
    if (IsQuickConfirmWanted()) {
        AskQuickLoad();
        return;
    }
    m_bQuickLoadEnabled = 0;
    m_bQuickSaveEnabled = 0;
    QuickLoad();
}

int CMainWnd::OnQuickLoadAnswer(int answer, void*) {
    if (answer == 1) {
        m_bQuickLoadEnabled = 0;
        m_bQuickSaveEnabled = 0;
        QuickLoad();
    } else if (m_pEngine) {
        // The answering click must not advance the scenario.
        m_pEngine->HoldInput();
    }
    return 1;
}

// The confirmation menu's notice form closes itself after two seconds; the
// save is already made. Without its picture the notice is a message box.
void CMainWnd::ShowQuickSaveNotice() {
    SetMenuMode(MENU_CONFIRM, CONFIRM_QUICK_SAVE_NOTICE);
    if (!OpenConfirmMenu(MSG_QUICK_SAVED, nullptr)) ShowMessage(MSG_QUICK_SAVED, MB_OK | MB_ICONINFORMATION);
}

// The confirmation menu asks; without its pictures a message box does.
void CMainWnd::AskQuickLoad() {
    SetMenuMode(MENU_CONFIRM, CONFIRM_QUICK_LOAD);
    if (OpenConfirmMenu(MSG_QUICK_LOAD_QUESTION, [this](int answer) { OnQuickLoadAnswer(answer, this); })) return;
    OnQuickLoadAnswer(ShowMessage(MSG_QUICK_LOAD_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0, this);
}
