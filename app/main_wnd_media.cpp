// The CD player and the movie player in the window's life: made with the
// window, stepped each pass on the window's thread, paused and resumed with
// the application, and the movie's end resuming the engine.
#include "core/frame_timer.h"
#include "core/game_app.h"
#include "app/cursor_manager.h"
#include "app/main_wnd.h"
#include "platform/audio/audio_device.h"
#include "platform/cd/cd_drive.h"
#include "platform/host.h"
#include "scenario/scenario_engine.h"
#include "sound/cd_audio.h"
#include "sound/mixer.h"
#include "sound/movie_player.h"

namespace {

platform::Host* Host() { return platform::GetHost(); }

constexpr int32_t OP_PLAY_MOVIE = 0xf3;

}  // namespace

void CMainWnd::CreateMediaPlayers() {
    platform::AudioDevice* output = Host() ? Host()->GetAudioDevice() : nullptr;
    platform::AudioMixer* mixer = output ? &output->Mixer() : nullptr;
    // A movie keeps the game's clock: it stands still while the game is away.
    m_pMovie = std::make_unique<CMoviePlayer>(Host(), output, [] { return theFrameTimer.m_dwNow; });
    // A finished fade-out is told through the window's queue, as the drive's own messages were.
    m_pCdAudio = std::make_unique<CCdAudio>(m_pMixer.get(), mixer, platform::CdSourceFromEnvironment(), 2, 17, [] {
        if (!Host()) return;
        platform::HostEvent e;
        e.type = platform::EventType::Posted;
        e.value = WM_CD_FADE_DONE;
        Host()->PostEvent(e);
    });
}

void CMainWnd::OnPosted(int message) {
    if (message == WM_CD_FADE_DONE && m_pCdAudio) m_pCdAudio->OnFadeDone();
}

// The CD's end notification and the movie's pictures and end, each pass; the
// movie reads the game's clock itself.
void CMainWnd::UpdateMedia(uint32_t) {
    if (m_pCdAudio) m_pCdAudio->PollNotify();
    if (!m_pMovie || !m_pMovie->IsPlaying()) return;
    m_pMovie->Update();
    if (m_pMovie->PumpEvents() != CMoviePlayer::MOVIE_EVENT_COMPLETE) return;
    EndMovie();
    if (m_pEngine && m_pEngine->GetState() == OP_PLAY_MOVIE) m_pEngine->Resume();
    if (Host()) Host()->Raise();
}

// The stage comes back over the movie's rectangle.
void CMainWnd::EndMovie() {
    m_bHandleDeactivate = 0;
    m_pMovie->Stop();
    if (m_pCursorMgr) m_pCursorMgr->EndTemporary();
    Repaint(nullptr, false);
}

void CMainWnd::InterruptMovie() {
    if (!m_pMovie || !m_pMovie->IsPlaying()) return;
    EndMovie();
    if (m_pEngine) m_pEngine->Resume();
    if (Host()) Host()->Raise();
}

void CMainWnd::PauseMedia(bool pause) {
    if (m_pCdAudio) m_pCdAudio->Pause(pause);
    if (!m_pMovie) return;
    if (pause) m_pMovie->Pause();
    else m_pMovie->Resume();
}
