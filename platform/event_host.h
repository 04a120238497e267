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
    void PostEvent(const HostEvent& event) override;
    bool IsKeyDown(int vk) const override;
    bool IsPrimaryButtonDown() const override;
    bool IsSecondaryButtonDown() const override;
    bool AreButtonsSwapped() const override { return m_swapped; }
    bool GetCursorPos(int& x, int& y) const override;

    void SetButtonsSwapped(bool swapped) { m_swapped = swapped; }

protected:
    // Takes a posted event, if any.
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
    mutable std::mutex m_mutex;
    std::deque<HostEvent> m_posted;
};

// Text for a message box or caption: UTF-8 as it is, anything else read as Shift-JIS.
std::string ToDisplayText(const std::string& text);

}  // namespace platform
