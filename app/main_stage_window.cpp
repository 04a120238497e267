#include "app/main_stage_window.h"

#include <algorithm>

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "app/main_wnd.h"
#include "core/message_box.h"
#include "graphics/image_file_loader.h"
#include "platform/host.h"
#include "resources/image_file_set.h"
#include "resources/save_file.h"
#include "scenario/scenario_engine.h"
#include "state/var_array.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"

void CMainStageWindow::Repaint(const Rect* rect) { m_wnd.Repaint(rect); }

uint32_t* CMainStageWindow::WindowPixels() { return m_wnd.GetWorkPixels(); }

void CMainStageWindow::ShowWindowRect(const Rect& rect) { m_wnd.ShowPicture(rect); }

// Does nothing without a host.
void CMainStageWindow::ShowNow() {
    if (platform::Host* host = platform::GetHost()) host->ShowPresents();
}

bool CMainStageWindow::IsAdvanceRequested() { return theInput && theInput->IsAdvanceRequested(); }

bool CMainStageWindow::IsClosing() { return m_wnd.m_bClosing != 0; }

bool CMainStageWindow::IsStrictSkipping() {
    return m_wnd.m_pEngine && (m_wnd.m_pEngine->IsSkipping(true) || m_wnd.m_pEngine->IsReadSkipping(true));
}

// Caps the stored speed at 100: 60 stays 60 and 250 becomes 100. Without an open save file the
// speed is 0.
int CMainStageWindow::EffectSpeed() {
    if (!theSaveFile.IsOpen()) return 0;
    return std::min<int>(theSaveFile.Header().effectSpeed, 100);
}

bool CMainStageWindow::WaitInEffect(uint32_t ms) {
    // The music pass comes before the wait, so it runs once per step of the effect. A false result
    // means a close request waits and the effect should end.
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->TransitionMusicPass();
    return m_wnd.WaitInBlockingLoop(ms);
}

void CMainStageWindow::ResumeEngine() {
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->Resume();
}

std::unique_ptr<CSurface> CMainStageWindow::LoadImageFile(const char* name, bool quiet) {
    if (!m_wnd.m_pImageSet || !name) return nullptr;
    // The leading :: picks the free function; without it the name would find this method. The
    // lambda gives the loader a way to show its error text in the window's message box.
    return ::LoadImageFile(*m_wnd.m_pImageSet, name, quiet,
                           [this](const std::string& text) { m_wnd.MessageBox(text, "", MB_OK); });
}

void CMainStageWindow::ShowError(const std::string& text) { m_wnd.MessageBox(text, "", MB_OK | MB_ICONEXCLAMATION); }

bool CMainStageWindow::ReadDataFile(const std::string& name, std::vector<uint8_t>& out) {
    return m_wnd.m_pDataSet && m_wnd.m_pDataSet->ReadWholeEntry(name, out);
}

int32_t CMainStageWindow::VariableValue(int32_t index) {
    return m_wnd.m_pEngine ? m_wnd.m_pEngine->Vars().Get(index) : 0;
}

bool CMainStageWindow::ReadImageData(const char* name, std::vector<uint8_t>& out) {
    return m_wnd.m_pImageSet && name && m_wnd.m_pImageSet->ReadImageData(name, out);
}

void CMainStageWindow::PlayAnimationSound(int slot, bool loop) {
    // The channel state is recorded even when sound is off or there is no device, so the engine's
    // bookkeeping does not depend on the player's sound setting.
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->SetChannelState(slot, loop ? CHANNEL_PLAYING : CHANNEL_TRACKED);
    CSoundDevice* device = m_wnd.m_pSound ? m_wnd.m_pSound->GetDevice() : nullptr;
    if (device && theApp.m_bSoundOn) {
        // Set before Play, so the sound starts at the player's level.
        device->SetVolume(slot, theApp.m_nSeVolume);
        device->Play(slot, loop, false);
    }
    if (m_wnd.m_pEngine) m_wnd.m_pEngine->SetWaitedSe(-1);
}

// The time of the last tick, which stands still within a pass, unlike CMainSoundHost::NowMs.
uint32_t CMainStageWindow::GameClock() { return theFrameTimer.m_dwNow; }

Point CMainStageWindow::CursorPosition() {
    int x = 0, y = 0;
    GetCursorClientPos(x, y);
    return {x, y};
}
