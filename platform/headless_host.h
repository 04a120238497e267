#pragma once
// A host without a display: the 800x600 frame lives in memory, input comes
// from a script of timed events, the clock is virtual and moves only when the
// program waits, and message boxes are answered from a list and logged.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/clock.h"
#include "platform/event_host.h"
#include "platform/input_script.h"

namespace platform {

class HeadlessHost : public EventHost {
public:
    HeadlessHost();
    ~HeadlessHost() override;

    // Scripted input, times in virtual milliseconds from the host's start.
    void SetScript(std::vector<TimedEvent> events);
    void AddEvent(uint32_t atMs, const HostEvent& event);
    // No wait carries the clock past this time (virtual milliseconds from the
    // start), so a run limited to it ends there and not at its next event; later
    // waits go on as ever.
    void SetRunEnd(uint32_t atMs) { m_runEnd = atMs; }
    // Answers for the next message boxes, in order (nullopt: that box cannot be
    // shown); when they run out the first button answers.
    void QueueAnswer(std::optional<MessageBoxAnswer> answer) { m_answers.push_back(answer); }
    void SetDisplayInfo(const DisplayInfo& info) { m_display = info; }
    // Keeps what the mixer produces, to be written as a WAVE file by WriteSoundFile.
    // While recording, the output keeps the rate it first opened at, so that the
    // file has one rate throughout.
    void SetRecordSound(bool record);
    bool WriteSoundFile(const std::string& path);
    const std::vector<int16_t>& RecordedSound() const { return m_sound; }
    AudioDevice* GetAudioDevice() override { return &m_audio; }
    ManualAudioDevice& Audio() { return m_audio; }
    // Mixes up to the virtual clock's present, running the mixer's timers at their times.
    void CatchUpSound();

    VirtualClock& Clock() { return m_clock; }
    // Virtual milliseconds since the host started.
    uint32_t Elapsed() const { return m_clock.NowMs() - m_start; }
    const std::vector<uint32_t>& Frame() const { return m_frame; }
    const std::vector<std::string>& MessageLog() const { return m_messageLog; }
    uint32_t CurrentCursor() const { return m_cursor; }
    bool IsCursorClipped() const { return m_clipped; }
    int PresentCount() const { return m_presents; }
    bool IsRaised() const { return m_raised; }

    bool CreateWindow(const std::string& title, bool fullScreen, int x, int y) override;
    void DestroyWindow() override;
    bool HasWindow() const override { return m_window; }
    void SetFullScreen(bool full) override { m_fullScreen = full; }
    bool IsFullScreen() const override { return m_fullScreen; }
    void SetWindowPosition(int x, int y) override;
    void GetWindowPosition(int& x, int& y) const override;
    void Minimize() override;
    void Restore() override;
    bool IsMinimized() const override { return m_minimized; }
    bool IsVisible() const override { return m_window; }
    void Raise() override { m_raised = true; }
    void SetIcon(const CursorImage& image) override { m_iconWidth = image.width; }
    void Present(const uint32_t* pixels, const Rect& rect) override;
    void ShowPresents() override {}


    void WarpCursor(int x, int y) override;
    void ClipCursor(const Rect* clientRect) override { m_clipped = clientRect != nullptr; }
    void CaptureMouse(bool) override {}

    uint32_t CreateSystemCursor(SystemCursor kind) override;
    uint32_t CreateCursor(const CursorImage& image) override;
    void FreeCursor(uint32_t handle) override;
    void SetCursor(uint32_t handle) override { m_cursor = handle; }

    std::optional<MessageBoxAnswer> ShowMessageBox(const std::string& text, const std::string& caption,
                                                   MessageBoxButtons buttons, MessageBoxIcon icon) override;
    DisplayInfo GetDisplayInfo() const override { return m_display; }

    std::string m_title;
    int m_iconWidth = 0;

protected:
    bool ReadEvent(HostEvent& event, int timeoutMs) override;

private:
    bool NextDue(HostEvent& event);
    // A posted or due scripted event, tracked.
    bool TakeDue(HostEvent& event);
    // Milliseconds until the mixing reaches the first end of a playing sound, so
    // that a wait wakes when it ends.
    std::optional<uint32_t> MsToNextSoundEnd();

    mutable VirtualClock m_clock;
    ManualAudioDevice m_audio;
    std::vector<int16_t> m_sound;
    bool m_recordSound = false;
    // The output mixes in runs of one rate: m_runFrames frames since m_runStartMs.
    bool m_soundOpen = false;
    uint32_t m_soundRate = 0;
    uint32_t m_runStartMs = 0;
    uint64_t m_runFrames = 0;
    uint32_t m_mixedToMs = 0;
    uint32_t m_start;
    std::optional<uint32_t> m_runEnd;
    std::deque<TimedEvent> m_script;
    std::deque<std::optional<MessageBoxAnswer>> m_answers;
    std::vector<std::string> m_messageLog;
    std::vector<uint32_t> m_frame;
    DisplayInfo m_display;
    bool m_window = false;
    bool m_fullScreen = false;
    bool m_minimized = false;
    bool m_raised = false;
    bool m_clipped = false;
    int m_x = 0, m_y = 0;
    uint32_t m_cursor = 0;
    uint32_t m_nextCursor = 1;
    int m_presents = 0;
};

}  // namespace platform
