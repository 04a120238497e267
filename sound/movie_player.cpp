/*
 * Plays one movie at a time against the game clock, with no thread of its own. Open makes the
 * decoder, and Play hands the whole sound to the mixer as one buffer and notes the start time.
 * From then on each Update turns the clock into a movie time, has the decoder draw the picture for
 * it into m_frame, and presents the visible part of the rectangle. Pause and Resume shift the
 * start time, while Stop drops the decoder, so Open must come before the next Play.
 */
#include "sound/movie_player.h"

#include <algorithm>

#include "platform/audio/audio_mixer.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/movie/movie_decoder.h"
#include "sound/volume_table.h"

CMoviePlayer::CMoviePlayer(platform::Host* owner, platform::AudioMixer* output)
    : m_pOwner(owner), m_pOutput(output) {}

CMoviePlayer::~CMoviePlayer() { ReleaseGraph(); }

void CMoviePlayer::SetRect(int x, int y, int width, int height) {
    m_nLeft = x;
    m_nTop = y;
    m_nRight = x + width;
    m_nBottom = y + height;
    // The picture shown so far belongs to the old rectangle.
    m_bHavePicture = false;
}

// The rectangle and the volume survive this; everything tied to the opened file goes.
void CMoviePlayer::ReleaseGraph() {
    if (m_nSound && m_pOutput) m_pOutput->Release(m_nSound);
    m_nSound = 0;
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
    const std::vector<int16_t>& sound = m_pDecoder->Sound();
    if (m_pOutput && !sound.empty()) {
        platform::AudioBufferDesc desc;
        desc.format = {platform::MOVIE_SOUND_RATE, m_pDecoder->SoundChannels(), 16};
        desc.bytes = sound.size() * sizeof(int16_t);
        m_nSound = m_pOutput->Create(desc);
        if (!m_nSound) return false;
        m_pOutput->Write(m_nSound, 0, sound.data(), desc.bytes);
        // The volume is looked up only here, so a SetVolume during the movie counts from the next
        // Play.
        m_pOutput->SetVolume(m_nSound, CVolumeTable().Lookup(m_nVolume));
        m_pOutput->Play(m_nSound, false);
    }
    m_nStartTime = platform::NowMs();
    // Update returns at once in any other state, so this must come first; called with the start
    // time itself, it shows the picture at movie time 0.
    m_nState = MOVIE_PLAYING;
    Update(m_nStartTime);
    return true;
}

bool CMoviePlayer::Pause() {
    if (m_nState != MOVIE_PLAYING) return false;
    // This must run before the state becomes MOVIE_PAUSED, because from then on MovieTime answers
    // with m_nPausedAt itself.
    m_nPausedAt = MovieTime(platform::NowMs());
    // A sound that had already run out is not noted, so Resume does not start it again under a
    // longer picture.
    m_bSoundPaused = m_nSound && (m_pOutput->GetStatus(m_nSound) & platform::AUDIO_STATUS_PLAYING);
    if (m_bSoundPaused) m_pOutput->Stop(m_nSound);
    m_nState = MOVIE_PAUSED;
    return true;
}

bool CMoviePlayer::Resume() {
    if (m_nState != MOVIE_PAUSED) return false;
    // Moves time 0 forward by the length of the pause: paused at 5000 and resumed at clock 20000,
    // the start becomes 15000 and MovieTime goes on from 5000.
    m_nStartTime = platform::NowMs() - m_nPausedAt;
    if (m_bSoundPaused) m_pOutput->Play(m_nSound, false);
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

uint32_t CMoviePlayer::MovieTime(uint32_t now) const {
    if (m_nState == MOVIE_PAUSED) return m_nPausedAt;
    // The signed difference keeps a clock slightly before the start from wrapping to a huge time:
    // start 1000 and now 990 give -10, hence 0. It also holds when the clock itself wraps.
    return int32_t(now - m_nStartTime) > 0 ? now - m_nStartTime : 0;
}

int CMoviePlayer::PumpEvents() {
    if (!m_pDecoder || m_nState != MOVIE_PLAYING) return MOVIE_EVENT_NONE;
    return m_pDecoder->IsOver(MovieTime(platform::NowMs())) ? MOVIE_EVENT_COMPLETE : MOVIE_EVENT_NONE;
}

void CMoviePlayer::Update(uint32_t now) {
    if (m_nState != MOVIE_PLAYING || !m_pDecoder->HasVideo()) return;
    const int width = m_nRight - m_nLeft, height = m_nBottom - m_nTop;
    if (width <= 0 || height <= 0 || width > MAX_MOVIE_SIDE || height > MAX_MOVIE_SIDE) return;
    const int W = platform::Host::WIDTH, H = platform::Host::HEIGHT;
    m_frame.resize(size_t(W) * H);
    const uint32_t ms = MovieTime(now);
    // A rectangle inside the window is decoded straight into the frame that is presented.
    if (m_nLeft >= 0 && m_nTop >= 0 && m_nRight <= W && m_nBottom <= H) {
        // The target is the rectangle's top left pixel in the frame, with the frame's width as the
        // row step: left 100 and top 50 in a width of 800 start at pixel 40100.
        if (!m_pDecoder->PictureAt(ms, width, height, m_frame.data() + size_t(m_nTop) * W + m_nLeft, W)) return;
    } else {
        m_picture.resize(size_t(width) * size_t(height));
        if (!m_pDecoder->PictureAt(ms, width, height, m_picture.data(), size_t(width))) return;
        // Only the columns inside the window are copied: with left at -20 and a width of 100, each
        // row starts 20 pixels in and gives 80.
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
