#pragma once
#include <cstdint>

// The game clock: multimedia milliseconds minus the time spent paused.
// Every subsystem reads m_dwNow as "now".
class CFrameTimer {
public:
    CFrameTimer() = default;
    virtual ~CFrameTimer();

    void Reset();
    void Tick();
    void SetPaused(bool paused);
    void End();

    uint32_t m_dwNow = 0;
    uint32_t m_dwPrevious = 0;
    uint32_t m_dwDelta = 0;
    uint32_t m_dwPauseStart = 0;
    uint32_t m_dwOffset = 0;
    uint8_t m_bPaused = 0;
};

extern CFrameTimer theFrameTimer;

// Requests (1) or ends (0) the 1 ms timer period; repeats of the same state do nothing.
void SetTimerPeriod(bool on);
bool IsTimerPeriodRequested();
