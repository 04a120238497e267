/*
 * Shares out input events and remembers the state of keys, buttons and cursor. PumpEvents reads
 * ahead into m_kept, and WaitEvent hands those events out before it reads new ones, so order is
 * preserved. Events posted from other threads wait in m_posted under the mutex until TakePosted
 * collects them; m_kept has no lock and belongs to the reading thread.
 */
#include "platform/event_host.h"

#include <algorithm>

#include "platform/close_signal.h"
#include "platform/sjis.h"

namespace platform {
namespace {

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 0xE3 begins with 1110, so three bytes. A stray
        // continuation byte gives 0 and fails.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += len;
    }
    return true;
}

}  // namespace

// Plain ASCII is valid UTF-8 and passes unchanged; text that fails the check is taken as CP932.
std::string ToDisplayText(const std::string& text) { return IsValidUtf8(text) ? text : SjisToUtf8(text); }

bool EventHost::PollEvent(HostEvent& event) { return WaitEvent(event, 0); }

bool EventHost::WaitEvent(HostEvent& event, int timeoutMs) {
    if (m_kept.empty()) return ReadEvent(event, timeoutMs);
    event = m_kept.front();
    m_kept.pop_front();
    return true;
}

bool EventHost::IsCloseKept() const {
    return std::any_of(m_kept.begin(), m_kept.end(), [](const HostEvent& e) { return e.type == EventType::Close; });
}

bool EventHost::PumpEvents(int timeoutMs) {
    // A kept Close stops further reading until WaitEvent has handed it out.
    if (IsCloseKept()) return true;
    // Reading stops after a press, so the caller sees it down even when its release has come too.
    const auto keep = [this](const HostEvent& e) {
        // Stored before the test, so the event that stops the reading is kept as well.
        m_kept.push_back(e);
        return e.type != EventType::ButtonDown && e.type != EventType::KeyDown && e.type != EventType::Close;
    };
    HostEvent event;
    bool read = false;
    while (ReadEvent(event, 0)) {
        read = true;
        if (!keep(event)) return IsCloseKept();
    }
    // Waits only if the first pass found nothing, then collects what else has arrived without
    // waiting again.
    if (!read && timeoutMs > 0 && ReadEvent(event, timeoutMs) && keep(event)) {
        while (ReadEvent(event, 0) && keep(event)) {
        }
    }
    return IsCloseKept();
}

void EventHost::PostEvent(const HostEvent& event) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_posted.push_back(event);
    }
    // Called after the lock is released, so an override may use HasPosted without deadlocking.
    OnPosted();
}

bool EventHost::TakePosted(HostEvent& event) {
    // A signal goes ahead of posted events, and several caught since the last call become one
    // Close.
    if (TakeCloseSignal()) {
        event = HostEvent{};
        event.type = EventType::Close;
        event.value = CLOSE_AT_ONCE;
        return true;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_posted.empty()) return false;
    event = m_posted.front();
    m_posted.pop_front();
    return true;
}

bool EventHost::HasPosted() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_posted.empty();
}

void EventHost::Track(const HostEvent& event) {
    switch (event.type) {
        case EventType::KeyDown:
        case EventType::KeyUp: {
            const bool down = event.type == EventType::KeyDown;
            // The mask keeps any key code within 0 to 255.
            m_keys[event.value & 255] = down;
            break;
        }
        case EventType::ButtonDown:
            m_buttons |= event.value;
            m_cursorX = event.x;
            m_cursorY = event.y;
            break;
        case EventType::ButtonUp:
            m_buttons &= ~event.value;
            m_cursorX = event.x;
            m_cursorY = event.y;
            break;
        case EventType::MouseMove:
        case EventType::Wheel:
            m_cursorX = event.x;
            m_cursorY = event.y;
            break;
        case EventType::AppActivate:
            // Keys let go while another program had the focus must not stay down.
            if (!event.value) {
                for (bool& k : m_keys) k = false;
                m_buttons = 0;
            }
            break;
        default:
            break;
    }
}

bool EventHost::IsKeyDown(int vk) const {
    const int k = vk & 255;
    // Codes 1, 2 and 4 are mouse buttons. The first two follow the swap setting: when swapped,
    // code 1 tests bit 2.
    if (k == 1) return IsPrimaryButtonDown();
    if (k == 2) return IsSecondaryButtonDown();
    if (k == 4) return (m_buttons & 4) != 0;
    return m_keys[k];
}

bool EventHost::IsPrimaryButtonDown() const { return (m_buttons & (m_swapped ? 2 : 1)) != 0; }
bool EventHost::IsSecondaryButtonDown() const { return (m_buttons & (m_swapped ? 1 : 2)) != 0; }

bool EventHost::GetCursorPos(int& x, int& y) const {
    x = m_cursorX;
    y = m_cursorY;
    // The position is written even when it lies outside the picture; the result only tells which.
    return x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT;
}

}  // namespace platform
