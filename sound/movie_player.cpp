#include "sound/movie_player.h"

#include <algorithm>
#include <optional>

#include "platform/audio/audio_device.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/movie/movie_decoder.h"
#include "sound/movie_sound.h"
#include "sound/volume_table.h"

CMoviePlayer::CMoviePlayer(platform::Host* owner, platform::AudioDevice* output, Clock clock)
    : m_pOwner(owner), m_pOutput(output), m_clock(clock ? std::move(clock) : Clock([] { return platform::NowMs(); })) {}

CMoviePlayer::~CMoviePlayer() { ReleaseGraph(); }

void CMoviePlayer::SetRect(int x, int y, int width, int height) {
    m_nLeft = x;
    m_nTop = y;
    m_nRight = x + width;
    m_nBottom = y + height;
    // The picture shown so far belongs to the old rectangle.
    m_bHavePicture = false;
}

void CMoviePlayer::ReleaseGraph() {
    // The sound reads from the decoder's stream: it goes first.
    m_pSound.reset();
    m_pDecoder.reset();
    m_picture.clear();
    m_bHavePicture = false;
    m_nState = MOVIE_NONE;
}

bool CMoviePlayer::Open(const std::string& path) {
    // The old movie goes first, so a failed open leaves no movie and the state MOVIE_NONE.
    ReleaseGraph();
    m_pDecoder = platform::MovieDecoder::Open(path);
    if (!m_pDecoder) return false;
    m_nState = MOVIE_STOPPED;
    return true;
}

bool CMoviePlayer::Play() {
    if (!m_pDecoder) return false;
    // A movie still playing is stopped, and with it goes its file: it is opened again before it plays again.
    if (m_nState == MOVIE_PLAYING) {
        Stop();
        return false;
    }
    // Without an open output nothing would play the sound out, so it would never end: the movie goes on silent.
    platform::MovieSoundStream* stream = m_pDecoder->Sound();
    if (stream && m_pOutput && m_pOutput->IsOpen() && !m_pSound) {
        m_pSound = std::make_unique<CMovieSound>(m_pOutput->Mixer(), *stream);
        if (!m_pSound->Start(CVolumeTable().Lookup(m_nVolume))) {
            m_pSound.reset();
            return false;
        }
    }
    m_nStartTime = m_clock();
    m_nState = MOVIE_PLAYING;
    Update();
    return true;
}

bool CMoviePlayer::Pause() {
    if (m_nState != MOVIE_PLAYING) return false;
    m_nPausedAt = MovieTime();
    m_bSoundPaused = m_pSound && m_pSound->Pause();
    m_nState = MOVIE_PAUSED;
    return true;
}

bool CMoviePlayer::Resume() {
    if (m_nState != MOVIE_PAUSED) return false;
    m_nStartTime = m_clock() - m_nPausedAt;
    if (m_bSoundPaused) m_pSound->Resume();
    m_nState = MOVIE_PLAYING;
    return true;
}

bool CMoviePlayer::Stop() {
    if (m_nState != MOVIE_PLAYING && m_nState != MOVIE_PAUSED) return false;
    ReleaseGraph();
    // ReleaseGraph has just set MOVIE_NONE, so the stopped state has to be written after it.
    m_nState = MOVIE_STOPPED;
    return true;
}

uint32_t CMoviePlayer::MovieTime() const {
    if (m_nState == MOVIE_PAUSED) return m_nPausedAt;
    const uint32_t now = m_clock();
    return int32_t(now - m_nStartTime) > 0 ? now - m_nStartTime : 0;
}

size_t CMoviePlayer::SoundBufferBytes() const { return m_pSound ? m_pSound->BufferBytes() : 0; }

int CMoviePlayer::PumpEvents() {
    if (!m_pDecoder || m_nState != MOVIE_PLAYING) return MOVIE_EVENT_NONE;
    const uint32_t ms = MovieTime();
    if (!m_pDecoder->IsOver(ms)) return MOVIE_EVENT_NONE;
    // A sound is over once its end has been read and the clock has passed it.
    if (m_pSound) {
        const std::optional<uint32_t> end = m_pSound->EndMs();
        if (!end || ms < *end) return MOVIE_EVENT_NONE;
    }
    return MOVIE_EVENT_COMPLETE;
}

void CMoviePlayer::Update() {
    if (m_nState != MOVIE_PLAYING || !m_pDecoder->HasVideo()) return;
    const int width = m_nRight - m_nLeft, height = m_nBottom - m_nTop;
    if (width <= 0 || height <= 0 || width > MAX_MOVIE_SIDE || height > MAX_MOVIE_SIDE) return;
    const int W = platform::Host::WIDTH, H = platform::Host::HEIGHT;
    m_frame.resize(size_t(W) * H);
    const uint32_t ms = MovieTime();
    // A rectangle inside the window is decoded straight into the frame that is presented.
    if (m_nLeft >= 0 && m_nTop >= 0 && m_nRight <= W && m_nBottom <= H) {
        if (!m_pDecoder->PictureAt(ms, width, height, m_frame.data() + size_t(m_nTop) * W + m_nLeft, W)) return;
    } else {
        m_picture.resize(size_t(width) * size_t(height));
        if (!m_pDecoder->PictureAt(ms, width, height, m_picture.data(), size_t(width))) return;
        const int left = std::max(m_nLeft, 0), right = std::min(m_nRight, W);
        for (int y = std::max(m_nTop, 0); y < std::min(m_nBottom, H) && left < right; ++y) {
            const uint32_t* row = m_picture.data() + size_t(y - m_nTop) * width + (left - m_nLeft);
            std::copy(row, row + (right - left), m_frame.begin() + std::ptrdiff_t(size_t(y) * W + left));
        }
    }
    m_bHavePicture = true;
    ShowPicture();
}

void CMoviePlayer::Repaint() {
    // No decoding happens here, so a paused movie can be shown again from m_frame.
    if (m_nState == MOVIE_PLAYING || m_nState == MOVIE_PAUSED) ShowPicture();
}

void CMoviePlayer::ShowPicture() {
    if (!m_pOwner || !m_bHavePicture) return;
    const platform::Rect rect{std::max(m_nLeft, 0), std::max(m_nTop, 0), std::min(m_nRight, int(platform::Host::WIDTH)),
                              std::min(m_nBottom, int(platform::Host::HEIGHT))};
    if (rect.left < rect.right && rect.top < rect.bottom) m_pOwner->Present(m_frame.data(), rect);
}
