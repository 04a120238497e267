#include "sound/cd_audio.h"

#include <algorithm>

#include "platform/cd/cd_player.h"
#include "sound/mixer.h"

CCdAudio::CCdAudio(CMixer* mixer, platform::AudioMixer* output, std::string drive, int rangeA, int rangeB,
                   std::function<void()> fadeDone)
    : m_pMixer(mixer), m_pOutput(output), m_fadeDone(std::move(fadeDone)), m_strDrive(std::move(drive)),
      m_nRangeA(rangeA), m_nRangeB(rangeB) {}

CCdAudio::~CCdAudio() {
    if (m_bOpen) Stop();
}

void CCdAudio::SetTrack(int track, bool loop) {
    m_nTrack = track;
    m_bLoop = loop;
}

void CCdAudio::SetTrackRange(int a, int b) {
    m_nRangeA = a;
    m_nRangeB = b;
}

bool CCdAudio::Open() {
    if (!m_pOutput) return false;
    std::unique_ptr<platform::CdDrive> drive = platform::OpenCdDrive(m_strDrive);
    if (!drive) return false;
    m_pDevice = std::make_unique<platform::CdPlayer>(*m_pOutput, std::move(drive));
    return true;
}

// Drops the device alone; m_bOpen and the fade flags are left to the caller.
void CCdAudio::Close() { m_pDevice.reset(); }

// The two seconds borrow from the minutes when needed: 3:01 has too few seconds, so it becomes
// 2:59, while 0:01 has no minute to borrow and stays. Frames are kept.
CCdAudio::TrackTime CCdAudio::TrackEnd(TrackTime length) {
    if (length.seconds >= 2) {
        length.seconds -= 2;
    } else if (length.minutes != 0) {
        length.seconds += 58;
        length.minutes -= 1;
    }
    return length;
}

bool CCdAudio::GetTrackEnd(int track, platform::CdTime& from, platform::CdTime& to) const {
    if (!m_pDevice) return false;
    const std::optional<platform::CdTime> length = m_pDevice->TrackLength(track);
    if (!length) return false;
    const TrackTime end = TrackEnd({length->minutes, length->seconds, length->frames});
    from = {track, 0, 0, 0};
    to = {track, end.minutes, end.seconds, end.frames};
    return true;
}

void CCdAudio::Play() {
    if (m_nTrack <= 0) return;
    if (m_bOpen) Stop();
    // A device left open by a pause is given up for the new one.
    Close();
    // Whatever a fade-out that ended before told the window is not about this track.
    m_bFadeDoneAwaited = false;
    if (!Open()) return;
    platform::CdTime from, to;
    if (!GetTrackEnd(m_nTrack, from, to) || !m_pDevice->Play(from, to)) {
        Close();
        m_nTrack = 0;
        return;
    }
    m_bOpen = true;
    m_bPaused = false;
    m_bFadingOut = m_bFadeCompleted = m_bFadeStarted = false;
    m_nLastLevel = 0;
    m_nStartMs = m_pDevice->PositionMs();
    m_bStartKnown = true;
}

// The drive needed a second after a finished fade before it took the next
// command; ours does not, so a stop no longer holds up the window.
void CCdAudio::Stop() {
    m_bFadeDoneAwaited = false;
    if (!m_bOpen) return;
    Close();
    m_bOpen = m_bPaused = false;
    m_bFadeActive = m_bFadingOut = m_bFadingIn = m_bFadeCompleted = m_bFadeStarted = false;
    m_nLastLevel = -1;
    m_nStartMs = 0;
    m_bStartKnown = false;
}

void CCdAudio::Pause(bool pause) {
    if (m_nTrack <= 0) return;
    if (pause) {
        // With the flag down, PollNotify and OnNotify ignore the device, so a pause cannot be
        // taken for the track's end.
        m_bOpen = false;
        m_bPaused = true;
        if (m_pDevice) m_pDevice->Pause();
        return;
    }
    const std::optional<int> current = m_pDevice ? m_pDevice->CurrentTrack() : std::nullopt;
    if (!current) {
        Close();
        m_bOpen = false;
        return;
    }
    platform::CdTime from, to;
    const bool haveEnd = GetTrackEnd(m_nTrack, from, to);
    // A start is given only when the disc is no longer on our track, which then begins again;
    // otherwise just the end is passed.
    const std::optional<platform::CdTime> start =
        *current != m_nTrack ? std::optional<platform::CdTime>(platform::CdTime{m_nTrack, 0, 0, 0}) : std::nullopt;
    m_pDevice->Play(start, haveEnd ? std::optional<platform::CdTime>(to) : std::nullopt);
    m_bOpen = true;
    m_bPaused = false;
}

void CCdAudio::OnNotify() {
    if (m_nTrack <= 0 || !m_bOpen) return;
    if (!m_bLoop) {
        Stop();
        return;
    }
    platform::CdTime from, to;
    if (!GetTrackEnd(m_nTrack, from, to)) {
        Stop();
        return;
    }
    if (!m_pDevice->Play(from, to)) {
        Close();
        m_bOpen = false;
    }
}

void CCdAudio::OnFadeDone() {
    if (!m_bFadeDoneAwaited) return;
    m_bFadeDoneAwaited = false;
    Stop();
}

void CCdAudio::PollNotify() {
    if (m_bOpen && m_pDevice && m_pDevice->TakeFinished()) OnNotify();
}

bool CCdAudio::GetPosition(int format, uint32_t out[4]) {
    for (int i = 0; i < 4; ++i) out[i] = 0;
    if (!m_pDevice) return false;
    if (format == 0) {
        // The start is subtracted only while known; after Stop it is not, and there is no device
        // either.
        out[0] = m_pDevice->PositionMs() - (m_bStartKnown ? m_nStartMs : 0);
        return true;
    }
    if (format == 1) {
        const platform::CdTime t = m_pDevice->DiscPosition();
        out[0] = uint32_t(t.minutes);
        out[1] = uint32_t(t.seconds);
        out[2] = uint32_t(t.frames);
        return true;
    }
    if (format == 2) {
        const platform::CdTime t = m_pDevice->Position();
        out[0] = uint32_t(t.track);
        out[1] = uint32_t(t.minutes);
        out[2] = uint32_t(t.seconds);
        out[3] = uint32_t(t.frames);
        return true;
    }
    return false;
}

bool CCdAudio::FadeOut(uint32_t ms) {
    if (!m_bOpen) return false;
    if (!m_pMixer || !m_pMixer->HasLine(MIXER_CD)) {
        Stop();
        return true;
    }
    // The level asked for, not the line's: each step is scaled by the music master once, when written.
    m_nFadeLevel = m_pMixer->GetRequestedLevel(MIXER_CD);
    m_nFadeMs = ms;
    m_bFadeActive = m_bFadingOut = true;
    m_bFadingIn = m_bFadeCompleted = m_bFadeStarted = false;
    m_nLastLevel = -1;
    return true;
}

bool CCdAudio::FadeIn(uint32_t ms) {
    if (m_bOpen) return false;
    if (!m_pMixer || !m_pMixer->HasLine(MIXER_CD)) return true;
    m_nFadeLevel = m_pMixer->GetRequestedLevel(MIXER_CD);
    m_nFadeMs = ms;
    m_bFadeActive = m_bFadingIn = true;
    m_bFadingOut = m_bFadeCompleted = m_bFadeStarted = false;
    m_nLastLevel = -1;
    return true;
}

void CCdAudio::UpdateFade(uint32_t now) {
    if (!m_bFadeActive) return;
    if (!m_bFadeStarted) {
        m_bFadeStarted = true;
        m_nFadeStart = now;
    }
    if (m_bFadeCompleted) {
        if (m_bFadingOut) {
            m_bFadeDoneAwaited = true;
            if (m_fadeDone) m_fadeDone();
        } else if (m_bFadingIn && m_pMixer) {
            m_pMixer->SetVolume(MIXER_CD, m_nFadeLevel);
        }
        m_bFadeActive = m_bFadingOut = m_bFadingIn = false;
        return;
    }
    uint32_t elapsed = now - m_nFadeStart;
    if (elapsed >= m_nFadeMs) {
        elapsed = m_nFadeMs;
        m_bFadeCompleted = true;
    }
    int level;
    if (m_bFadingOut) {
        level = m_nFadeMs ? int(int64_t(m_nFadeMs - elapsed) * m_nFadeLevel / m_nFadeMs) : 0;
        level = std::clamp(level, 0, 255);
    } else {
        level = m_nFadeMs ? int(int64_t(m_nFadeLevel) * elapsed / m_nFadeMs) : 0;
        level = std::clamp(level, 0, m_nFadeLevel);
    }
    if (level != m_nLastLevel && m_pMixer) {
        m_pMixer->SetVolume(MIXER_CD, level);
        m_nLastLevel = level;
    }
}
