#pragma once
// The streamed music player: two decks, so a new track can be prepared while
// the old one plays and the two cross-faded; each deck a 12-second buffer
// refilled a quarter at a time by the refill thread as the cursor passes
// each quarter's end; fades in 40 ms steps along FADE_CURVE on the fade thread,
// or, on a stepped mixer (the headless host's), each step run by the mixing as it
// passes the step's time, so that a recording is the same on every run.
//
// Locks: the state lock guards volumes, the fade state and the deck indices;
// the stream lock guards segments, positions and decoders. Order: state, then
// stream, then the mixer's own. Nothing is decoded under the state lock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sound/bgm_segment.h"
#include "sound/wave_format.h"

namespace platform {
class AudioMixer;
}

enum BgmFadeState { BGM_FADE_NONE = 0, BGM_FADE_IN = 1, BGM_FADE_OUT = 2 };
enum BgmCodec { BGM_CODEC_PCM = 0, BGM_CODEC_OGG = 1 };

struct BgmDeck {
    std::atomic<uint32_t> buffer{0};  // mixer buffer; read by the state side without the stream lock
    WaveFormat format;
    BgmSegment seg[2];  // 0 intro, 1 loop
    size_t bufferSize = 0;
    size_t quarterSize = 0;
    int reading = 1;
    int codec = BGM_CODEC_PCM;
    int32_t volume = -10000;
    int32_t fadeRef = 0;
    bool loop = false;
    bool dataEnded = false;
    std::atomic<uint32_t> generation{0};  // bumped by Play: refills asked for before are stale
    std::vector<uint8_t> scratch;
};

class CBgmStream {
public:
    // Fill the records whose names are given; false when one cannot be opened or
    // the loop has no name. Both callbacks run under the stream lock.
    using OpenCallback = std::function<bool(BgmSegmentRecord& intro, BgmSegmentRecord& loop)>;
    using CloseCallback = std::function<void(std::unique_ptr<CFileStream>& intro, std::unique_ptr<CFileStream>& loop)>;
    // Milliseconds of the clock the fades are timed on.
    using Clock = std::function<uint32_t()>;

    CBgmStream();
    ~CBgmStream();
    CBgmStream(const CBgmStream&) = delete;
    CBgmStream& operator=(const CBgmStream&) = delete;

    // Without a clock the fades run on the steady clock.
    bool Create(platform::AudioMixer* mixer, uint32_t rate, uint16_t channels, uint16_t bits, OpenCallback open,
                CloseCallback close, bool stickyFocus, Clock clock = {});
    void Destroy();

    bool OpenTrack(const std::string& intro, const std::string& loop);
    void Play(uint32_t fadeMs, bool loop);
    void Stop(uint32_t fadeMs);
    // Stops and closes the playing deck at once and leaves the prepared one alone.
    void StopCurrentDeck();
    void SetMasterVolume(int32_t attenuation);
    void SetDeckVolume(int deck, int32_t attenuation);
    void SetMute(bool mute);
    bool IsPlaying() const;

    // One wake of the fade thread; tests on a clock of their own call it after
    // moving the clock. Gives whether the next wake is a 40 ms timeout.
    bool StepFade();
    // When the next fade step is due on the fade clock; none while no fade runs.
    std::optional<uint32_t> NextFadeStep() const;
    int GetFadeState() const;
    int GetCurrentDeck() const;
    int32_t GetDeckVolume(int deck) const;
    uint32_t GetDeckBuffer(int deck) const { return m_decks[deck].buffer.load(); }

private:
    // bgm_stream.cpp
    bool PrepareDeck(const WaveFormat& format, int deck);
    void CloseDeck(int deck);
    void SetDeckVolumeLocked(int deck, int32_t attenuation);
    bool IsDeckPlaying(int deck) const;
    void SignalFade();
    // bgm_stream_fill.cpp
    bool OpenOgg(BgmSegment& seg, WaveFormat& format);
    bool ReadWaveHeader(BgmSegment& seg, WaveFormat& format);
    size_t Fill(BgmDeck& deck, uint8_t* out, size_t n);
    size_t FillPcm(BgmDeck& deck, uint8_t* out, size_t n);
    size_t FillOgg(BgmDeck& deck, uint8_t* out, size_t n);
    // Fills a region of the deck's buffer from its segments; gives the bytes of data
    // (the rest is silence). Sets the end mark where a track that does not loop ends.
    size_t FillRegion(int deck, size_t offset, size_t n);
    bool ReopenOgg(BgmSegment& seg);
    // bgm_stream_threads.cpp
    void OnNotify(int deck, size_t quarter);
    // Returns once every refill signalled so far has been served; the mixer's
    // settle, so an output stepped by hand never mixes a quarter before its refill.
    void WaitForRefills();
    void NotifyThreadProc();
    void FadeThreadProc();
    bool StepFadeAt(uint32_t now);
    bool FadeOutStep(int deck);

    platform::AudioMixer* m_pMixer = nullptr;
    BgmDeck m_decks[2];
    int m_nCurrent = 0;
    int m_nOther = 1;
    std::atomic<int32_t> m_nMaster{0};
    int m_nFadeState = BGM_FADE_NONE;
    uint32_t m_dwFadeTime = 0;
    uint32_t m_dwElapsed = 0;
    uint32_t m_dwLastTick = 0;
    bool m_bCrossFade = false;
    bool m_bMute = false;
    bool m_bStickyFocus = false;
    OpenCallback m_open;
    CloseCallback m_close;
    Clock m_clock;

    mutable std::mutex m_state;
    mutable std::mutex m_stream;

    // The eight quarter events and the refill thread.
    std::mutex m_eventLock;
    std::condition_variable m_eventCv;
    std::condition_variable m_idleCv;
    uint32_t m_pending = 0;  // bit 4 x deck + quarter
    int m_serving = 0;
    std::thread m_refillThread;

    // The fade event and the fade thread.
    std::mutex m_fadeLock;
    std::condition_variable m_fadeCv;
    bool m_fadeSignal = false;
    std::thread m_fadeThread;
    uint32_t m_fadeTimer = 0;  // the mixer's timer that stands in for the thread

    std::atomic<bool> m_stop{false};
    bool m_created = false;
};
