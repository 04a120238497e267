#pragma once
// What both hosts share: the thread-safe queue of posted events and the
// input state kept in event order, so a tap shorter than one pass is still
// seen as down when its down event is handled.
#include <deque>
#include <mutex>

#include "platform/host.h"

namespace platform {

class EventHost : public Host {
public:
    // Kept events come first, in the order they arrived.
    bool PollEvent(HostEvent& event) final;
    bool WaitEvent(HostEvent& event, int timeoutMs) final;
    bool PumpEvents(int timeoutMs) final;
    void PostEvent(const HostEvent& event) override;
    bool IsKeyDown(int vk) const override;
    bool IsPrimaryButtonDown() const override;
    bool IsSecondaryButtonDown() const override;
    bool AreButtonsSwapped() const override { return m_swapped; }
    bool GetCursorPos(int& x, int& y) const override;

    void SetButtonsSwapped(bool swapped) { m_swapped = swapped; }

protected:
    // The next event from the system (or the script), its input state tracked;
    // waits up to timeoutMs for one when none has arrived.
    virtual bool ReadEvent(HostEvent& event, int timeoutMs) = 0;
    // Takes a posted event, if any; a caught close signal comes as a close event.
    bool TakePosted(HostEvent& event);
    bool HasPosted() const;
    // Updates the input state for an event that is about to be delivered.
    void Track(const HostEvent& event);
    // Called when a posted event arrives (the SDL host wakes its wait).
    virtual void OnPosted() {}

    bool m_keys[256] = {};
    // Physical buttons: 1 left, 2 right, 4 middle.
    int m_buttons = 0;
    int m_cursorX = 0, m_cursorY = 0;
    bool m_swapped = false;

private:
    bool IsCloseKept() const;

    mutable std::mutex m_mutex;
    std::deque<HostEvent> m_posted;
    // Read and tracked by PumpEvents, not yet delivered; the window's thread only.
    std::deque<HostEvent> m_kept;
};

// Text for a message box or caption: UTF-8 as it is, anything else read as Shift-JIS.
std::string ToDisplayText(const std::string& text);

}  // namespace platform
