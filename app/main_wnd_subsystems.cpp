// Where the subsystems join the window's life: their creation steps, the
// engine hooks, the per-pass update and the forwarders.
#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "core/message_box.h"
#include "core/system_messages.h"
#include "core/virtual_keys.h"
#include "app/cursor_manager.h"
#include "app/main_engine_window.h"
#include "app/main_msg_host.h"
#include "app/main_sound_host.h"
#include "app/main_stage_window.h"
#include "app/main_ui_window.h"
#include "app/main_wnd.h"
#include "graphics/font.h"
#include "graphics/screen.h"
#include "platform/audio/audio_device.h"
#include "platform/host.h"
#include "resources/save_file.h"
#include "scenario/scenario_engine.h"
#include "sound/cd_audio.h"
#include "sound/mixer.h"
#include "sound/sound_bookkeeping.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/message/msg_window_set.h"
#include "ui/popup/select_wnd.h"

namespace {

platform::Host* Host() { return platform::GetHost(); }

}  // namespace

bool CMainWnd::CreateMediaObjects() {
    platform::AudioDevice* output = Host() ? Host()->GetAudioDevice() : nullptr;
    m_pMixer = std::make_unique<CMixer>(output ? &output->Mixer() : nullptr, &theApp.m_nBgmMaster);
    CreateMediaPlayers();
    m_pSoundHost = std::make_unique<CMainSoundHost>(*this);
    m_pSound = std::make_unique<CSoundSystem>(*m_pSoundHost);
    return true;
}

bool CMainWnd::InitSound() {
    uint32_t code = 0;
    const int result = m_pSound->Init(Host() ? Host()->GetAudioDevice() : nullptr, code);
    if (!ConfirmSoundProblem(result, code)) return false;
    if (CSoundDevice* device = m_pSound->GetDevice()) device->MuteSe(!theApp.m_bSoundOn);
    m_pMixer->SetVolume(MIXER_WAVEOUT, 255);
    return true;
}

bool CMainWnd::ConfirmSoundProblem(int result, uint32_t code) {
    const int problem = result & 0x0F;
    if (problem != 1 && problem != 2) return true;
    if (problem == 2) {
        theApp.m_bSoundDeviceMissing = 1;
        theApp.m_bVoiceOn = 0;
        theApp.m_bSoundOn = 0;
        theApp.m_bMusicOn = 1;
    }
    return MessageBox(SoundStartWarning(uint8_t(result), code), MSG_CAPTION_WARNING, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool CMainWnd::CreateStage() {
    m_pStageWindow = std::make_unique<CMainStageWindow>(*this);
    m_pScreen = std::make_unique<CScreen>(m_pStageWindow.get());
    // Without a font the game still runs; the player is told once why no text appears.
    if (const std::string face = MissingTextFont(); !face.empty())
        MessageBox(FontMissingMessage(face), MSG_CAPTION_WARNING, MB_OK | MB_ICONEXCLAMATION);
    return m_pScreen->Init();
}

bool CMainWnd::CreateEngine() {
    m_pEngineWindow = std::make_unique<CMainEngineWindow>(*this);
    m_pEngine = std::make_unique<CScenarioEngine>(m_pEngineWindow.get());
    return m_pEngine->IsCreated();
}

void CMainWnd::CreateMenus() {
    m_pUiWindow = std::make_unique<CMainUiWindow>(*this);
    m_pMenuMgr = std::make_unique<CSysMenuManager>(*m_pUiWindow);
    // What could not be made stays missing; requests for it open nothing.
    m_pMenuMgr->Create();
}

void CMainWnd::CreateMsgWindows() {
    // The windows reach the main window through the interface layers' view of it.
    m_pMsgHost = std::make_unique<CMainMsgHost>(*this);
    auto set = std::make_unique<CMsgWindowSet>(*m_pUiWindow, *m_pMsgHost);
    m_pMsgWindowSet = set.get();
    m_pScreen->AttachMsgWindows(std::move(set));
    if (!m_pScreen->MsgWindows()) m_pMsgWindowSet = nullptr;
}

void CMainWnd::CreateSelectWnd() {
    if (m_pUiWindow) m_pSelectWnd = std::make_unique<CSelectWnd>(*m_pUiWindow);
}

void CMainWnd::ReleaseSkipKeys() {
    if (!m_pEngine) return;
    // Only the Ctrl-skip flag goes: skip mode itself (menu, button bar) stays.
    // Skipping but not strictly is Ctrl skip alone.
    if (!IsKeyDownNow(VK_CONTROL) && m_pEngine->IsSkipping(false) && !m_pEngine->IsSkipping(true))
        m_pEngine->SetCtrlSkip(false);
    if (!IsKeyDownNow(VK_SHIFT)) m_pEngine->SetShiftSkip(false);
}

bool CMainWnd::IsAnyMenuOpen() const { return m_pMenuMgr && m_pMenuMgr->IsAnyOpen(); }

bool CMainWnd::IsAnimationPlaying() const {
    return m_pScreen && m_pScreen->Kan().IsLoaded() && m_pScreen->Kan().IsPlaying();
}

bool CMainWnd::StepAnimation(uint32_t now) {
    if (!IsVisible() || IsMinimized() || !m_pScreen) return false;
    return m_pScreen->UpdateAnimation(now);
}

void CMainWnd::UpdateFrame(uint32_t now) {
    if (!IsVisible() || IsMinimized()) return;
    if (m_pScreen) m_pScreen->OnTick(now);
    if (m_pCdAudio) m_pCdAudio->UpdateFade(now);
    UpdateSound(now);
    UpdateMedia(now);
    UpdatePendingWait(now);
    UpdateMenus(now);
    // A save that the writer thread could not put on disk is told at once, not at the next save.
    if (theSaveFile.TakeWriteFailure()) ShowMessage(MSG_SAVE_WRITE_FAILED, MB_OK | MB_ICONEXCLAMATION);
}

void CMainWnd::UpdateSound(uint32_t now) {
    CSoundDevice* device = m_pSound ? m_pSound->GetDevice() : nullptr;
    if (!device) return;
    device->UpdateFades(now);
    if (m_pEngine) m_pEngine->UpdateSoundChannels();
}

void CMainWnd::StartPendingFade() {
    m_bSavedRightClickMenu = m_bRightClickMenu;
    m_bRightClickMenu = 0;
    // The stage's fade job is the worker: every pass steps it until it has ended.
    m_bWorkerBusy = 1;
    m_bPendingWait = 1;
}

void CMainWnd::UpdatePendingWait(uint32_t) {
    if (!m_bPendingWait) return;
    if (m_bWorkerBusy) {
        if (m_pScreen && m_pScreen->StepFadeJob()) return;
        m_bWorkerBusy = 0;
    }
    CSoundDevice* device = m_pSound ? m_pSound->GetDevice() : nullptr;
    if (m_pEngine && m_pEngine->GetMusicDevice() == BGM_WAVE && device && device->IsPlaying(SLOT_BGM)) {
        device->Stop(SLOT_BGM, false);
        return;
    }
    if (m_pEngine && m_pEngine->GetMusicDevice() == BGM_CD && m_pCdAudio && m_pCdAudio->IsOpen()) {
        m_pCdAudio->Stop();
        return;
    }
    if (m_pEngine) m_pEngine->Resume();
    m_bPendingWait = 0;
    m_bRightClickMenu = m_bSavedRightClickMenu;
}

bool CMainWnd::RunEngineStep(uint32_t now) {
    m_bLastPassIdle = 1;
    if (!m_pEngine) return true;
    if (!m_pEngine->Tick(now)) return !m_pEngine->HasError();
    const bool willRun = m_pEngine->GetState() == CScenarioEngine::ENGINE_RUNNING && m_pEngine->IsReady();
    const uint32_t pc = m_pEngine->ProgramOffset();
    const size_t calls = m_pEngine->SubroutineDepth(), scenarios = m_pEngine->ScenarioDepth();
    if (!m_pEngine->Step()) return false;
    // An instruction that left everything as it was (the end command) has nothing more to do.
    m_bLastPassIdle = !willRun || (pc == m_pEngine->ProgramOffset() && calls == m_pEngine->SubroutineDepth() &&
                                   scenarios == m_pEngine->ScenarioDepth());
    return true;
}

bool CMainWnd::HasEngineStopped() const { return m_pEngine && m_pEngine->HasError(); }

// Minimised or hidden, the pass runs no engine step, so there is nothing to hurry for.
bool CMainWnd::IsIdleWaiting() const { return m_bLastPassIdle != 0 || !IsVisible() || IsMinimized(); }
