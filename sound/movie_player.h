#pragma once
// Movies: the pictures drawn into the movie rectangle of the window and the
// sound streamed into our mixer at the movie volume. Nothing waits: each pass
// shows the picture the movie's clock has reached, and the end is asked for.
// One clock, the one given, times the pictures, the start and pauses of the
// sound and the end, so time the clock leaves out (the game away) counts nowhere.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMovieSound;

namespace platform {
class AudioDevice;
class Host;
class MovieDecoder;
}  // namespace platform

class CMoviePlayer {
public:
    enum : uint8_t { MOVIE_STOPPED = 0, MOVIE_PLAYING = 1, MOVIE_PAUSED = 2, MOVIE_NONE = 255 };
    // PumpEvents' answers.
    enum { MOVIE_EVENT_NONE = 0, MOVIE_EVENT_COMPLETE = 2 };

    using Clock = std::function<uint32_t()>;

    // owner shows the pictures (null: nothing is shown); output plays the sound
    // (null, or not open when a movie starts: silent); clock is the movie's time
    // in milliseconds (none: the platform's).
    CMoviePlayer(platform::Host* owner, platform::AudioDevice* output, Clock clock = {});
    virtual ~CMoviePlayer();
    CMoviePlayer(const CMoviePlayer&) = delete;
    CMoviePlayer& operator=(const CMoviePlayer&) = delete;

    void SetRect(int x, int y, int width, int height);
    // path is a Linux path; false when it holds no movie we can decode.
    bool Open(const std::string& path);
    bool Play();
    bool Pause();
    bool Resume();
    bool Stop();
    // MOVIE_EVENT_COMPLETE once the movie is over, else MOVIE_EVENT_NONE; never waits.
    int PumpEvents();
    // Per pass: shows the picture due now.
    void Update();
    // Shows the current picture again, after the window painted over it.
    void Repaint();

    void SetVolume(uint8_t volume) { m_nVolume = volume; }
    uint8_t GetState() const { return m_nState; }
    bool IsPlaying() const { return m_nState == MOVIE_PLAYING; }
    // The bytes of sound the mixer holds for the movie; 0 without.
    size_t SoundBufferBytes() const;

private:
    void ReleaseGraph();
    uint32_t MovieTime() const;
    void ShowPicture();

    platform::Host* m_pOwner;
    platform::AudioDevice* m_pOutput;
    Clock m_clock;
    int m_nLeft = 0, m_nTop = 0, m_nRight = 800, m_nBottom = 600;
    std::unique_ptr<platform::MovieDecoder> m_pDecoder;
    std::unique_ptr<CMovieSound> m_pSound;  // null: the movie plays silent
    uint8_t m_nVolume = 127;
    uint8_t m_nState = MOVIE_NONE;
    uint32_t m_nStartTime = 0;   // when the movie's time 0 was, on the clock
    uint32_t m_nPausedAt = 0;    // the movie time a pause stopped at
    bool m_bSoundPaused = false; // the pause stopped the sound before its end
    // A side longer than this shows nothing, so no rectangle asks for a frame without bound.
    static constexpr int MAX_MOVIE_SIDE = 4096;
    std::vector<uint32_t> m_picture;  // a rectangle reaching out of the window, whole
    std::vector<uint32_t> m_frame;    // an 800x600 picture holding the rectangle's part inside
    bool m_bHavePicture = false;      // m_frame holds a picture of the current rectangle
};
