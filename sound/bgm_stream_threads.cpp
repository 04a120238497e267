// The music player's two threads: the refill thread, woken as the cursor
// passes the end of each quarter, and the fade thread, which steps fades every
// 40 ms while one runs and sleeps otherwise. On a stepped mixer the mixer's
// timer takes the fade thread's place, stepping at the same 40 ms times.
#include <chrono>

#include "platform/audio/audio_mixer.h"
#include "sound/bgm_stream.h"
#include "sound/volume_table.h"

namespace {

constexpr int32_t SILENCE = -10000;
constexpr auto FADE_STEP = std::chrono::milliseconds(40);

int32_t CurveAt(uint64_t part, uint64_t whole) { return FADE_CURVE[size_t(part * (FADE_STEPS - 1) / whole)]; }

}  // namespace

// On the mixing thread: only flags the quarter.
void CBgmStream::OnNotify(int deck, size_t quarter) {
    {
        std::lock_guard lock(m_eventLock);
        m_pending |= 1u << (4 * deck + int(quarter));
    }
    m_eventCv.notify_all();
}

void CBgmStream::NotifyThreadProc() {
    std::unique_lock lock(m_eventLock);
    for (;;) {
        m_eventCv.wait(lock, [this] { return m_stop || m_pending != 0; });
        if (m_stop) break;
        const int e = __builtin_ctz(m_pending);
        m_pending &= ~(1u << e);
        const int deck = e / 4;
        const uint32_t generation = m_decks[deck].generation.load();
        ++m_serving;
        lock.unlock();
        {
            std::lock_guard stream(m_stream);
            BgmDeck& d = m_decks[deck];
            // The quarter that finished playing just before quarter e mod 4 began.
            const size_t quarter = size_t((e % 4 + 3) % 4);
            if (d.generation.load() == generation && d.seg[1].handle && d.quarterSize)
                FillRegion(deck, quarter * d.quarterSize, d.quarterSize);
        }
        lock.lock();
        --m_serving;
        m_idleCv.notify_all();
    }
}

void CBgmStream::WaitForRefills() {
    std::unique_lock lock(m_eventLock);
    m_idleCv.wait(lock, [this] { return m_stop || (m_pending == 0 && m_serving == 0); });
}

void CBgmStream::FadeThreadProc() {
    bool timed = false;
    std::unique_lock lock(m_fadeLock);
    for (;;) {
        auto wake = [this] { return m_stop.load() || m_fadeSignal; };
        if (timed) {
            m_fadeCv.wait_for(lock, FADE_STEP, wake);
        } else {
            m_fadeCv.wait(lock, wake);
        }
        if (m_stop) break;
        m_fadeSignal = false;
        lock.unlock();
        timed = StepFade();
        lock.lock();
    }
}

bool CBgmStream::StepFade() { return StepFadeAt(m_clock()); }

std::optional<uint32_t> CBgmStream::NextFadeStep() const {
    std::lock_guard state(m_state);
    if (m_nFadeState == BGM_FADE_NONE) return std::nullopt;
    return m_dwLastTick + uint32_t(FADE_STEP.count());
}

bool CBgmStream::StepFadeAt(uint32_t now) {
    std::lock_guard state(m_state);
    m_dwElapsed += now - m_dwLastTick;
    m_dwLastTick = now;
    if (m_nFadeState == BGM_FADE_IN) {
        bool timed;
        if (m_dwElapsed < m_dwFadeTime) {
            const int64_t master = m_nMaster.load();
            const int64_t v = (int64_t(CurveAt(m_dwElapsed, m_dwFadeTime)) + 10000) * (master + 10000) / 10000 - 10000;
            SetDeckVolumeLocked(m_nCurrent, int32_t(v));
            timed = true;
        } else {
            SetDeckVolumeLocked(m_nCurrent, m_nMaster.load());
            m_nFadeState = BGM_FADE_NONE;
            timed = false;
        }
        if (m_bCrossFade) FadeOutStep(m_nOther);
        return timed;
    }
    if (m_nFadeState == BGM_FADE_OUT) {
        const bool timed = FadeOutStep(m_nCurrent);
        if (m_bCrossFade) FadeOutStep(m_nOther);
        return timed;
    }
    return false;
}

// Under the state lock.
bool CBgmStream::FadeOutStep(int deck) {
    if (m_dwElapsed >= m_dwFadeTime) {
        CloseDeck(deck);
        m_nFadeState = BGM_FADE_NONE;
        if (deck == m_nOther) m_bCrossFade = false;
        return false;
    }
    const int64_t v = (int64_t(CurveAt(m_dwFadeTime - m_dwElapsed, m_dwFadeTime)) + 10000) *
                          m_decks[deck].fadeRef / 10000 - 10000;
    SetDeckVolumeLocked(deck, int32_t(v));
    return true;
}
