/*
 * Streams music through two decks, each with a mixer buffer cut into four quarters of three
 * seconds. OpenTrack loads a track into the idle deck, Play swaps the decks and starts it, and
 * Stop fades out or closes both, so a new track can fade in while the old one fades out. One
 * thread serves refills; fades run on a second thread, or on a mixer timer when the mixer is
 * stepped. m_state guards the deck roles and the fade, m_stream the deck contents; where both are
 * held, m_state is taken first.
 */
#include "sound/bgm_stream.h"

#include <vorbis/vorbisfile.h>

#include <chrono>

#include "platform/audio/audio_mixer.h"

namespace {

// The lowest attenuation a deck is given. Adding 10000 to a deck volume therefore yields a fade
// reference from 0 to 10000.
constexpr int32_t SILENCE = -10000;

// The 32-bit count wraps after about 49.7 days, so use unsigned differences between ticks and do
// not compare them directly.
uint32_t SteadyMs() {
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

BgmSegment::BgmSegment() : vf(std::make_unique<OggVorbis_File>()) {}
BgmSegment::~BgmSegment() {
    // CloseDeck may have cleared the decoder already; vfOpen keeps it from being cleared twice.
    if (vfOpen) ov_clear(vf.get());
}

CBgmStream::CBgmStream() = default;

CBgmStream::~CBgmStream() { Destroy(); }

bool CBgmStream::Create(platform::AudioMixer* mixer, uint32_t rate, uint16_t channels, uint16_t bits,
                        OpenCallback open, CloseCallback close, bool stickyFocus, Clock clock) {
    if (m_created || !mixer) return false;
    m_pMixer = mixer;
    m_open = std::move(open);
    m_close = std::move(close);
    m_bStickyFocus = stickyFocus;
    m_clock = clock ? std::move(clock) : Clock(&SteadyMs);
    m_stop = false;
    // Set before the decks are prepared because Destroy returns early without it, and the failure
    // path below needs Destroy to release a deck that did get its buffer.
    m_created = true;
    const WaveFormat pcm = WaveFormat::Pcm(channels, rate, bits);
    bool ok;
    {
        std::lock_guard lock(m_stream);
        ok = PrepareDeck(pcm, 0) && PrepareDeck(pcm, 1);
    }
    if (!ok) {
        Destroy();
        return false;
    }
    m_refillThread = std::thread([this] { NotifyThreadProc(); });
    // A stepped mixer supplies the time to the fade steps itself, so no fade thread is started.
    if (mixer->IsStepped()) {
        m_fadeTimer = mixer->AddTimer([this] { return NextFadeStep(); }, [this](uint32_t now) { StepFadeAt(now); });
    } else {
        m_fadeThread = std::thread([this] { FadeThreadProc(); });
    }
    return true;
}

// The order matters: Stop still needs m_created, and both threads must be joined before the
// buffers they work on are released. A second call does nothing.
void CBgmStream::Destroy() {
    if (!m_created) return;
    Stop(0);
    if (m_fadeTimer) m_pMixer->RemoveTimer(m_fadeTimer);
    m_fadeTimer = 0;
    {
        // The flag is set under both locks so that a thread between testing it and going to sleep
        // cannot miss the wake-up.
        std::lock_guard a(m_eventLock);
        std::lock_guard b(m_fadeLock);
        m_stop = true;
    }
    m_eventCv.notify_all();
    m_fadeCv.notify_all();
    if (m_fadeThread.joinable()) m_fadeThread.join();
    if (m_refillThread.joinable()) m_refillThread.join();
    for (auto& deck : m_decks) {
        if (uint32_t id = deck.buffer.exchange(0)) m_pMixer->Release(id);
        deck.bufferSize = deck.quarterSize = 0;
    }
    m_created = false;
}

// Under the stream lock.
bool CBgmStream::PrepareDeck(const WaveFormat& format, int index) {
    BgmDeck& deck = m_decks[index];
    const platform::PcmFormat pcm{format.nSamplesPerSec, format.nChannels, format.wBitsPerSample};
    // Only PCM can be streamed; a deck of another tag with the same shape would play noise.
    if (format.wFormatTag != WAVE_FORMAT_PCM || !pcm.IsPlayable() || format.nBlockAlign != pcm.BlockAlign())
        return false;
    // A buffer of the same shape is kept, so tracks of one format follow each other without a new
    // buffer.
    if (deck.buffer && deck.format.nSamplesPerSec == format.nSamplesPerSec &&
        deck.format.wBitsPerSample == format.wBitsPerSample && deck.format.nChannels == format.nChannels)
        return true;
    if (uint32_t old = deck.buffer.exchange(0)) m_pMixer->Release(old);
    // For 44100 Hz, 16-bit stereo a quarter is 176400 * 3 = 529200 bytes and the buffer 2116800.
    // The sum is done in 64 bits so that the limit is tested before anything can overflow.
    const uint64_t quarter = uint64_t(pcm.BytesPerSecond()) * 3;
    if (quarter * 4 > platform::AUDIO_MAX_BUFFER_BYTES) return false;
    uint32_t id = m_pMixer->Create({pcm, size_t(quarter * 4), m_bStickyFocus, platform::AudioLine::Wave});
    if (!id) return false;
    std::vector<size_t> marks;
    // Each mark sits on the last sample block of its quarter: with 4-byte blocks and quarters of
    // 529200 bytes the first is at 529196.
    for (size_t k = 0; k < 4; ++k) marks.push_back(size_t(quarter) * (k + 1) - pcm.BlockAlign());
    if (!m_pMixer->SetNotifications(id, marks, [this, index](size_t k) { OnNotify(index, k); },
                                    [this] { WaitForRefills(); })) {
        m_pMixer->Release(id);
        return false;
    }
    m_pMixer->SetVolume(id, m_nMaster.load());
    deck.format = format;
    deck.bufferSize = size_t(quarter * 4);
    deck.quarterSize = size_t(quarter);
    deck.scratch.assign(deck.quarterSize * 3, 0);
    // Stored last, when sizes and scratch space already match. After an earlier failure the id
    // stays 0, so the reuse test above fails and the next call builds a new buffer.
    deck.buffer = id;
    return true;
}

// Takes the stream lock.
void CBgmStream::CloseDeck(int index) {
    std::lock_guard lock(m_stream);
    BgmDeck& deck = m_decks[index];
    if (!deck.seg[0].handle && !deck.seg[1].handle) return;
    m_pMixer->Stop(deck.buffer);
    if (m_close) m_close(deck.seg[0].handle, deck.seg[1].handle);
    for (BgmSegment& seg : deck.seg) {
        // The decoder is cleared before its handle goes, since ov_clear may still call the close
        // callback of its source.
        if (seg.vfOpen) ov_clear(seg.vf.get());
        seg.vfOpen = false;
        seg.handle.reset();
        seg.start = seg.end = seg.readPos = 0;
    }
}

bool CBgmStream::OpenTrack(const std::string& intro, const std::string& loop) {
    if (!m_open || !m_created) return false;
    int idle;
    {
        std::lock_guard state(m_state);
        idle = m_nOther;
        // The idle deck may still be fading out beside the playing one; the new
        // track replaces it, so that fade ends here and never touches the new track.
        m_bCrossFade = false;
    }
    CloseDeck(idle);
    bool ok = false;
    {
        std::lock_guard lock(m_stream);
        BgmDeck& deck = m_decks[idle];
        BgmSegmentRecord introRec{intro, nullptr, 0, 0}, loopRec{loop, nullptr, 0, 0};
        if (!loop.empty() && m_open(introRec, loopRec)) {
            BgmSegmentRecord* recs[2] = {&introRec, &loopRec};
            for (int s = 0; s < 2; ++s) {
                BgmSegment& seg = deck.seg[s];
                seg.handle = std::move(recs[s]->handle);
                seg.start = recs[s]->start;
                // An end before the start becomes an empty segment, so the length cannot wrap:
                // start 100 with end 40 gives end 100.
                seg.end = std::max(recs[s]->end, recs[s]->start);
                seg.readPos = seg.start;
            }
            WaveFormat introFormat, format;
            if (deck.seg[0].handle && !OpenOgg(deck.seg[0], introFormat)) ReadWaveHeader(deck.seg[0], introFormat);
            // Ogg is tried first and a wave header second. The loop segment decides the deck's
            // codec and the format its buffer must have.
            if (OpenOgg(deck.seg[1], format)) {
                deck.codec = BGM_CODEC_OGG;
                ok = true;
            } else if (ReadWaveHeader(deck.seg[1], format)) {
                deck.codec = BGM_CODEC_PCM;
                ok = true;
            }
            ok = ok && PrepareDeck(format, idle);
        } else {
            // Whatever the callback opened before it failed is closed with the deck.
            deck.seg[0].handle = std::move(introRec.handle);
            deck.seg[1].handle = std::move(loopRec.handle);
        }
    }
    // CloseDeck takes the stream lock itself, so it has to wait until the block above has released
    // it.
    if (!ok) CloseDeck(idle);
    return ok;
}

// Starts what OpenTrack put into the idle deck. The swap makes that deck current and leaves the
// old track on the other one, where it is either cross-faded or closed.
void CBgmStream::Play(uint32_t fadeMs, bool loop) {
    if (!m_created) return;
    int cur;
    {
        std::lock_guard state(m_state);
        // A track already fading out is closed before the swap instead of joining the cross-fade.
        if (m_nFadeState == BGM_FADE_OUT) {
            m_dwElapsed = m_dwFadeTime + 1;
            CloseDeck(m_nCurrent);
        }
        // A new track ends any fade of the previous one.
        m_nFadeState = BGM_FADE_NONE;
        m_bCrossFade = false;
        std::swap(m_nCurrent, m_nOther);
        cur = m_nCurrent;
        m_pMixer->Stop(m_decks[cur].buffer);
    }
    BgmDeck& deck = m_decks[cur];
    // Refills this deck's old cursor asked for must not land in the quarters filled now.
    m_pMixer->WaitForNotifications();
    {
        std::lock_guard ev(m_eventLock);
        // Each deck owns four pending bits, one per quarter: for deck 1 the mask is 0xF0, which
        // leaves the requests of deck 0 alone.
        m_pending &= ~(0xFu << (4 * cur));
        ++deck.generation;
    }
    bool started;
    {
        std::lock_guard lock(m_stream);
        if (!deck.seg[1].handle) return;  // nothing prepared
        deck.reading = deck.seg[0].handle ? 0 : 1;
        BgmSegment& seg = deck.seg[deck.reading];
        seg.readPos = seg.start;
        deck.loop = loop;
        deck.dataEnded = false;
        m_pMixer->SetPosition(deck.buffer, 0);
        m_pMixer->SetEndMark(deck.buffer, std::nullopt);
        // The decoder keeps its own position and buffered data, so resetting readPos alone would
        // not rewind it.
        if (deck.codec == BGM_CODEC_OGG && seg.vfOpen) ov_raw_seek(seg.vf.get(), 0);
        // A track without a single sample never starts.
        started = FillRegion(cur, 0, deck.quarterSize * 3) > 0;
    }
    std::lock_guard state(m_state);
    if (fadeMs > 0) {
        m_dwFadeTime = fadeMs;
        m_dwElapsed = 0;
        m_dwLastTick = m_clock();
        m_nFadeState = BGM_FADE_IN;
        // Silenced before the buffer starts, or the first moments would sound at the deck's
        // previous volume.
        SetDeckVolumeLocked(cur, SILENCE);
        if (IsDeckPlaying(m_nOther)) {
            // The old track fades from the volume it has now: -2000 gives a reference of 8000.
            m_decks[m_nOther].fadeRef = m_decks[m_nOther].volume + 10000;
            m_bCrossFade = true;
        }
    } else {
        m_nFadeState = BGM_FADE_NONE;
        SetDeckVolumeLocked(cur, m_nMaster.load());
        if (IsDeckPlaying(m_nOther)) CloseDeck(m_nOther);
    }
    if (started) m_pMixer->Play(deck.buffer, true);
    if (fadeMs > 0) SignalFade();
}

// With a fade time this only sets up the fade and returns while the music still plays; with 0 both
// decks are closed before it returns.
void CBgmStream::Stop(uint32_t fadeMs) {
    if (!m_created) return;
    std::lock_guard state(m_state);
    if (fadeMs == 0) {
        m_nFadeState = BGM_FADE_NONE;
        m_bCrossFade = false;
        CloseDeck(m_nCurrent);
        CloseDeck(m_nOther);
        return;
    }
    if (IsDeckPlaying(m_nCurrent)) {
        m_dwFadeTime = fadeMs;
        m_dwElapsed = 0;
        m_dwLastTick = m_clock();
        m_nFadeState = BGM_FADE_OUT;
        // Taken from the deck's actual volume, not the master, so that stopping in the middle of a
        // fade-in causes no jump.
        m_decks[m_nCurrent].fadeRef = m_decks[m_nCurrent].volume + 10000;
        SignalFade();
    }
    if (IsDeckPlaying(m_nOther)) {
        m_decks[m_nOther].fadeRef = m_decks[m_nOther].volume + 10000;
        m_bCrossFade = true;
    } else {
        m_bCrossFade = false;
    }
}

void CBgmStream::StopCurrentDeck() {
    if (!m_created) return;
    std::lock_guard state(m_state);
    // The fade state is cleared along with the deck, so no fade stays set for a track that is
    // gone.
    m_nFadeState = BGM_FADE_NONE;
    m_bCrossFade = false;
    CloseDeck(m_nCurrent);
}

void CBgmStream::SetMasterVolume(int32_t attenuation) {
    std::lock_guard state(m_state);
    m_nMaster = attenuation;
    // During a fade the value is only stored, as applying it here would make the volume jump.
    if (m_nFadeState == BGM_FADE_NONE) SetDeckVolumeLocked(m_nCurrent, attenuation);
}

void CBgmStream::SetDeckVolume(int deck, int32_t attenuation) {
    std::lock_guard state(m_state);
    SetDeckVolumeLocked(deck, attenuation);
}

// The caller holds m_state. Input is clamped, so 500 becomes 0 and -12000 becomes -10000, and mute
// overrides it. The recorded volume is the applied one, so a fade set up while muted starts from
// reference 0.
void CBgmStream::SetDeckVolumeLocked(int deck, int32_t attenuation) {
    const int32_t v = m_bMute ? SILENCE : std::clamp(attenuation, SILENCE, 0);
    if (m_pMixer) m_pMixer->SetVolume(m_decks[deck].buffer, v);
    m_decks[deck].volume = v;
}

void CBgmStream::SetMute(bool mute) {
    std::lock_guard state(m_state);
    m_bMute = mute;
    if (mute) {
        SetDeckVolumeLocked(0, SILENCE);
        // Both decks are silenced because the old track may still be sounding in a cross-fade.
        SetDeckVolumeLocked(1, SILENCE);
    } else if (m_nFadeState == BGM_FADE_NONE) {
        SetDeckVolumeLocked(m_nCurrent, m_nMaster.load());
    }
}

// Takes no lock, so Play and Stop can call it while holding m_state.
bool CBgmStream::IsDeckPlaying(int deck) const { return m_pMixer && m_pMixer->GetStatus(m_decks[deck].buffer) != 0; }

bool CBgmStream::IsPlaying() const {
    if (!m_created) return false;
    return IsDeckPlaying(0) || IsDeckPlaying(1);
}

int CBgmStream::GetFadeState() const {
    std::lock_guard state(m_state);
    return m_nFadeState;
}

int CBgmStream::GetCurrentDeck() const {
    std::lock_guard state(m_state);
    return m_nCurrent;
}

int32_t CBgmStream::GetDeckVolume(int deck) const {
    std::lock_guard state(m_state);
    return m_decks[deck].volume;
}

// Play and Stop call this with m_state held, so m_fadeLock nests inside it. Setting the flag under
// the lock keeps a signal from being lost when the waiter is not asleep yet.
void CBgmStream::SignalFade() {
    {
        std::lock_guard lock(m_fadeLock);
        m_fadeSignal = true;
    }
    m_fadeCv.notify_all();
}
