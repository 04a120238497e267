#include "core/frame_timer.h"

#include "platform/clock.h"

CFrameTimer theFrameTimer;

namespace {
// On Linux the clock is always fine-grained; the state is kept so the clock's
// run and pause spans stay visible to tests and to whoever asks.
bool g_periodRequested = false;
}  // namespace

void SetTimerPeriod(bool on) {
    if (on == g_periodRequested) return;
    g_periodRequested = on;
}

bool IsTimerPeriodRequested() { return g_periodRequested; }

CFrameTimer::~CFrameTimer() { End(); }

void CFrameTimer::Reset() {
    SetTimerPeriod(true);
    m_dwNow = m_dwPrevious = m_dwDelta = m_dwPauseStart = m_dwOffset = 0;
    m_bPaused = 0;
}

void CFrameTimer::Tick() {
    if (m_bPaused) return;
    m_dwPrevious = m_dwNow;
    m_dwNow = platform::NowMs() - m_dwOffset;
    if (m_dwPrevious != 0) m_dwDelta = m_dwNow - m_dwPrevious;
}

void CFrameTimer::SetPaused(bool paused) {
    if (bool(m_bPaused) == paused) return;
    const uint32_t t = platform::NowMs();
    if (paused) {
        m_dwPauseStart = t;
        m_dwNow = t - m_dwOffset;
        m_dwDelta = 0;
        SetTimerPeriod(false);
        m_bPaused = 1;
    } else {
        m_dwOffset += t - m_dwPauseStart;
        m_dwNow = t - m_dwOffset;
        if (m_dwPrevious != 0) m_dwDelta = m_dwNow - m_dwPrevious;
        SetTimerPeriod(true);
        m_bPaused = 0;
    }
}

void CFrameTimer::End() { SetTimerPeriod(false); }
