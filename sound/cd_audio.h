#pragma once
// CD music: one track from its start to 2 seconds before its end, replayed
// when it loops, paused and resumed with the application's activation, and
// faded in and out through the mixer's CD lines, a step each per-pass update.
// The drive is opened when a track starts and closed when it stops.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CMixer;

namespace platform {
class AudioMixer;
class CdPlayer;
struct CdTime;
}  // namespace platform

class CCdAudio {
public:
    // A track length in minutes, seconds and frames (75 a second).
    struct TrackTime {
        int minutes = 0, seconds = 0, frames = 0;
    };

    // output is the mixer the tracks play into (null: nothing opens); drive is
    // the CD source ("" the default drive); fadeDone is what a finished
    // fade-out tells the owner window.
    CCdAudio(CMixer* mixer, platform::AudioMixer* output, std::string drive, int rangeA, int rangeB,
             std::function<void()> fadeDone);
    ~CCdAudio();
    CCdAudio(const CCdAudio&) = delete;
    CCdAudio& operator=(const CCdAudio&) = delete;

    void SetTrack(int track, bool loop);
    void SetTrackRange(int a, int b);
    void Play();
    void Stop();
    void Pause(bool pause);
    // The device's end notification; PollNotify forwards it while the device is open.
    void OnNotify();
    void PollNotify();
    // The owner window's receipt of what a finished fade-out told it: the CD
    // stops, unless a play or stop came after that fade ended.
    void OnFadeDone();
    // Format 0: milliseconds since the track's start in out[0]; 1 and 2: the
    // bytes of the disc (minute, second, frame) or track (track, minute, second,
    // frame) position, low to high.
    bool GetPosition(int format, uint32_t out[4]);
    bool IsOpen() const { return m_bOpen; }
    bool IsFading() const { return m_bFadeActive; }
    bool FadeOut(uint32_t ms);
    bool FadeIn(uint32_t ms);
    void UpdateFade(uint32_t now);

    // Where a track of this length stops: 2 seconds before its end, or at its
    // end when it is shorter than 2 seconds.
    static TrackTime TrackEnd(TrackTime length);

private:
    bool Open();
    void Close();
    bool GetTrackEnd(int track, platform::CdTime& from, platform::CdTime& to) const;

    CMixer* m_pMixer;
    platform::AudioMixer* m_pOutput;
    std::function<void()> m_fadeDone;
    std::unique_ptr<platform::CdPlayer> m_pDevice;  // null while closed
    std::string m_strDrive;
    int m_nTrack = 0;
    bool m_bLoop = false;
    [[maybe_unused]] int m_nRangeA, m_nRangeB;  // kept as given; nothing reads them
    bool m_bOpen = false;
    bool m_bPaused = false;
    uint32_t m_nStartMs = 0;
    bool m_bStartKnown = false;
    bool m_bFadeActive = false;
    bool m_bFadingOut = false;
    bool m_bFadingIn = false;
    bool m_bFadeCompleted = false;
    bool m_bFadeStarted = false;
    uint32_t m_nFadeStart = 0;
    uint32_t m_nFadeMs = 0;
    int m_nFadeLevel = 0;
    int m_nLastLevel = -1;
    bool m_bFadeDoneAwaited = false;  // a finished fade-out was told and nothing has played or stopped since
};
