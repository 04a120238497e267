#pragma once
// The window host: the one window of the program with its input, clock,
// message boxes and display, behind one interface so the real SDL window and
// the headless test host are interchangeable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

enum class EventType {
    None,          // nothing: a wake-up (a sound ended)
    AppActivate,   // value: 1 active, 0 inactive
    WindowActivate,
    Size,          // value: 1 minimised; x, y: client size
    Move,          // x, y: window position
    Paint,         // rect
    Close,         // value: CLOSE_AT_ONCE when nobody is to be asked (a time limit, a signal)
    KeyDown,       // value: virtual-key code
    KeyUp,
    MouseMove,     // x, y: client coordinates
    ButtonDown,    // value: 1 left, 2 right, 4 middle; x, y
    ButtonUp,
    Wheel,         // value: delta in multiples of 120 (away from the player > 0); x, y
    Command,       // value: command id (accelerators, posted commands)
    Posted,        // value: message id; param
    Raise,         // another instance asked for this window to come to the front
};

constexpr int CLOSE_AT_ONCE = 1;

struct HostEvent {
    EventType type = EventType::None;
    int value = 0;
    int x = 0;
    int y = 0;
    int64_t param = 0;
    Rect rect;
};

enum class MessageBoxButtons { Ok, OkCancel, YesNo };
enum class MessageBoxIcon { None, Stop, Question, Exclamation, Information };
enum class MessageBoxAnswer { Ok, Cancel, Yes, No };

struct DisplayMode {
    int width = 0, height = 0, bitsPerPixel = 0, refreshRate = 0;
};

// What the display offers: the desktop's current mode and the list of modes.
struct DisplayInfo {
    DisplayMode desktop;
    std::vector<DisplayMode> modes;
    bool madeUp = false;  // no real desktop behind it: the headless host's stand-in
};

// A cursor picture: RGBA pixels top-down, with the hot spot.
struct CursorImage {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<uint8_t> rgba;
};

enum class SystemCursor { Arrow, IBeam, Wait, Cross, UpArrow, SizeNWSE, SizeNESW, SizeWE, SizeNS, SizeAll, No, AppStarting };

class AudioDevice;

class Host {
public:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;

    virtual ~Host() = default;

    // The window: an 800x600 client area with the caption, or desktop full screen.
    virtual bool CreateWindow(const std::string& title, bool fullScreen, int x, int y) = 0;
    virtual void DestroyWindow() = 0;
    virtual bool HasWindow() const = 0;
    virtual void SetFullScreen(bool full) = 0;
    virtual bool IsFullScreen() const = 0;
    virtual void SetWindowPosition(int x, int y) = 0;
    // The window's top-left corner in window mode.
    virtual void GetWindowPosition(int& x, int& y) const = 0;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    virtual bool IsMinimized() const = 0;
    virtual bool IsVisible() const = 0;
    // Brings the window to the front (a second instance asked for it).
    virtual void Raise() = 0;
    virtual void SetIcon(const CursorImage& image) = 0;
    // Copies the rectangle of an 800x600 B, G, R, X top-down picture to the window. Presents are
    // gathered and shown together, at most once per display frame, when the host next reads events.
    virtual void Present(const uint32_t* pixels, const Rect& rect) = 0;
    // Shows the gathered presents now, frame or not: an effect has ended.
    virtual void ShowPresents() = 0;

    // Events: the next one without waiting, or wait up to timeoutMs for one.
    virtual bool PollEvent(HostEvent& event) = 0;
    virtual bool WaitEvent(HostEvent& event, int timeoutMs) = 0;
    // For a loop that holds the window's thread (a transition, a fade): reads the events that
    // have arrived, so the input state follows the player, and keeps them in order for PollEvent;
    // waits up to timeoutMs when none has come. True while a close request is among the kept
    // events (then it returns at once).
    virtual bool PumpEvents(int timeoutMs) = 0;
    // Thread-safe: queues an event for the window's thread.
    virtual void PostEvent(const HostEvent& event) = 0;

    // Input state in event order: what the last event delivered said.
    virtual bool IsKeyDown(int vk) const = 0;
    // Primary and secondary follow the system's swapped-buttons setting.
    virtual bool IsPrimaryButtonDown() const = 0;
    virtual bool IsSecondaryButtonDown() const = 0;
    virtual bool AreButtonsSwapped() const = 0;
    // Cursor in client coordinates of the 800x600 picture; false when outside the client area.
    virtual bool GetCursorPos(int& x, int& y) const = 0;
    virtual void WarpCursor(int x, int y) = 0;
    virtual void ClipCursor(const Rect* clientRect) = 0;
    virtual void CaptureMouse(bool on) = 0;

    // Cursors: handles above 0; 0 is none.
    virtual uint32_t CreateSystemCursor(SystemCursor kind) = 0;
    virtual uint32_t CreateCursor(const CursorImage& image) = 0;
    virtual void FreeCursor(uint32_t handle) = 0;
    virtual void SetCursor(uint32_t handle) = 0;

    // Shows a box and waits for the answer; nullopt when no box could be shown.
    // The program asks through AskPlayer, never here.
    virtual std::optional<MessageBoxAnswer> ShowMessageBox(const std::string& text, const std::string& caption,
                                                           MessageBoxButtons buttons, MessageBoxIcon icon) = 0;
    virtual DisplayInfo GetDisplayInfo() const = 0;

    // The sound output the host owns (the sound card, or a stand-in); the sound system opens it.
    virtual AudioDevice* GetAudioDevice() = 0;
};

// The host the game talks to; null in unit tests that need no window.
Host* GetHost();
void SetHost(Host* host);

// The button Enter presses: OK, or Yes.
MessageBoxAnswer DefaultAnswer(MessageBoxButtons buttons);
const char* AnswerName(MessageBoxAnswer answer);

// Every message box of the program: its caption and text also go to standard
// error, and a box that cannot be shown (or that has no host) takes its
// default button, so the player is never left without a word or an answer.
MessageBoxAnswer AskPlayer(const std::string& text, const std::string& caption, MessageBoxButtons buttons,
                           MessageBoxIcon icon);
// Standard error gets the boxes unless switched off (the fuzzers' endless failures).
void SetMessageBoxEcho(bool echo);

}  // namespace platform
