#include "platform/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "platform/drawn_message_box.h"
#include "platform/sdl_full_screen.h"
#include "platform/sdl_keys.h"
#include "platform/x_gl_drawing.h"

namespace platform {
namespace {

constexpr int ID_HELP = 32776;
constexpr int ID_SCREEN_MODE = 32804;
constexpr Uint32 PUMP_INTERVAL_MS = 4;
constexpr int DEFAULT_REFRESH_HZ = 60;

using Clock = std::chrono::steady_clock;

SDL_Window* Win(void* w) { return static_cast<SDL_Window*>(w); }

// Whether the current OpenGL context draws on the CPU (Mesa's rasterisers, as under a virtual X
// server): each of its frames costs far more than a plain copy into the window.
bool IsSoftwareGl() {
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    const unsigned char* name = getString ? getString(GL_RENDERER_NAME) : nullptr;
    if (!name) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast"})
        if (renderer.find(cpu) != std::string::npos) return true;
    return false;
}

// Whether OpenGL may draw the window on a graphics card. SDL's offscreen windows (no display
// at all) show nothing, so nothing there is worth loading OpenGL for.
bool MayDrawOnCard() {
    const char* name = SDL_GetCurrentVideoDriver();
    const std::string_view driver = name ? name : "";
    if (driver == "offscreen") return false;
    return driver != "x11" || XDisplayMayDrawGlOnCard();
}

}  // namespace

struct SdlHost::Impl {
    Uint32 wakeEvent = 0;
    std::map<uint32_t, SDL_Cursor*> cursors;
    uint32_t nextCursor = 1;
    uint32_t shownCursor = 0;
    SDL_Rect clip{};
    bool clipped = false;
    Uint32 lastPump = 0;
    // When the last frame was shown, and how long a display frame lasts: presents gather in the
    // picture until the next is due.
    Clock::time_point lastShown{};
    Clock::duration frameTime = std::chrono::microseconds(1000000 / DEFAULT_REFRESH_HZ);
    uint64_t framesShown = 0;
};

SdlHost::SdlHost() : m_impl(std::make_unique<Impl>()) {}

SdlHost::~SdlHost() {
    if (m_audio) m_audio->Close();
    m_audio.reset();
    DestroyWindow();
    for (auto& [handle, cursor] : m_impl->cursors) SDL_FreeCursor(cursor);
    if (m_sdlReady) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlHost::Init() {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        m_error = SDL_GetError();
        return false;
    }
    // Where no display answers SDL falls back on its offscreen driver: a game nobody sees, whose
    // message boxes nobody can answer. It is taken only when asked for by name.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        m_error = "no X or Wayland display could be opened";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    m_sdlReady = true;
    m_impl->wakeEvent = SDL_RegisterEvents(1);
    // The input method stays off while the game runs; keys arrive as keys.
    SDL_StopTextInput();
    return true;
}

bool SdlHost::CreateWindow(const std::string& title, bool fullScreen, int x, int y) {
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The accelerated renderer draws with OpenGL; a window made without the flag would be
    // replaced by SDL when the renderer comes, and its first native window would die. Only
    // where OpenGL cannot be had at all, or draws on the CPU, is a plain window made instead:
    // the picture goes into its own surface. An X server without a way to a graphics card
    // says so before OpenGL is loaded; elsewhere the renderer itself is asked.
    const bool tryGl = MayDrawOnCard();
    SDL_Window* window =
        tryGl ? SDL_CreateWindow(ToDisplayText(title).c_str(), x, y, WIDTH, HEIGHT, flags | SDL_WINDOW_OPENGL) : nullptr;
    // No vsync: a present is a paint, and the game never waits for the monitor.
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer && IsSoftwareGl()) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (!renderer) {
        // The plain window's surface would be drawn through OpenGL again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (window) SDL_DestroyWindow(window);
        window = SDL_CreateWindow(ToDisplayText(title).c_str(), x, y, WIDTH, HEIGHT, flags);
        if (!window) {
            m_error = SDL_GetError();
            return false;
        }
    }
    if (!m_picture.Attach(window, renderer)) {
        m_error = m_picture.Error();
        SDL_DestroyWindow(window);
        return false;
    }
    m_window = window;
    SDL_DisplayMode mode{};
    const int hz = SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window), 0), &mode) == 0 &&
                           mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : DEFAULT_REFRESH_HZ;
    m_impl->frameTime = std::chrono::microseconds(1000000 / hz);
    m_fullScreen = fullScreen;
    SDL_StopTextInput();
    return true;
}

void SdlHost::DestroyWindow() {
    m_picture.Detach();
    if (m_window) SDL_DestroyWindow(Win(m_window));
    m_window = nullptr;
}

void SdlHost::SetFullScreen(bool full) {
    m_fullScreen = full;
    if (m_window) SetDesktopFullScreen(Win(m_window), full, WIDTH, HEIGHT);
    Draw(true);
}

void SdlHost::SetWindowPosition(int x, int y) {
    if (m_window && !m_fullScreen) SDL_SetWindowPosition(Win(m_window), x, y);
}

void SdlHost::GetWindowPosition(int& x, int& y) const {
    x = y = 0;
    if (m_window) SDL_GetWindowPosition(Win(m_window), &x, &y);
}

void SdlHost::Minimize() {
    if (m_window) SDL_MinimizeWindow(Win(m_window));
}

void SdlHost::Restore() {
    if (m_window) SDL_RestoreWindow(Win(m_window));
}

bool SdlHost::IsMinimized() const {
    return m_window && (SDL_GetWindowFlags(Win(m_window)) & SDL_WINDOW_MINIMIZED);
}

bool SdlHost::IsVisible() const { return m_window && (SDL_GetWindowFlags(Win(m_window)) & SDL_WINDOW_SHOWN); }

void SdlHost::Raise() {
    if (!m_window) return;
    if (IsMinimized()) SDL_RestoreWindow(Win(m_window));
    SDL_RaiseWindow(Win(m_window));
}

void SdlHost::SetIcon(const CursorImage& image) {
    if (!m_window || image.width <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(Win(m_window), s);
    SDL_FreeSurface(s);
}

// Shown by the next read of events once a display frame has passed since the last, so steps
// drawn within one frame cost one showing.
void SdlHost::Present(const uint32_t* pixels, const Rect& rect) { m_picture.Put(pixels, rect); }

void SdlHost::ShowPresents() {
    if (m_picture.IsPending()) Draw(false);
}

bool SdlHost::IsFramePending() const { return m_picture.IsPending(); }

uint64_t SdlHost::FramesShown() const { return m_impl->framesShown; }

void SdlHost::ShowDueFrame() {
    if (m_picture.IsPending() && Clock::now() - m_impl->lastShown >= m_impl->frameTime) Draw(false);
}

int SdlHost::MsUntilFrameDue() const {
    if (!m_picture.IsPending()) return INT_MAX;
    const auto left = m_impl->lastShown + m_impl->frameTime - Clock::now();
    return int(std::max<int64_t>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 0));
}

void SdlHost::Draw(bool whole) {
    if (!m_picture.Show(whole)) return;
    m_impl->lastShown = Clock::now();
    ++m_impl->framesShown;
}

void SdlHost::OnPosted() {
    if (!m_sdlReady) return;
    SDL_Event wake{};
    wake.type = m_impl->wakeEvent;
    SDL_PushEvent(&wake);
}

bool SdlHost::Translate(const void* raw, HostEvent& out) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    out = HostEvent{};
    switch (e.type) {
        case SDL_QUIT:
            out.type = EventType::Close;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.type = EventType::Close; return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Our own message box takes the focus for a moment; that is no deactivation.
                    if (m_inMessageBox) return false;
                    out.type = EventType::AppActivate;
                    out.value = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    if (out.value) {
                        // The input method stays off while the game is active.
                        SDL_StopTextInput();
                        PostEvent(HostEvent{EventType::WindowActivate, 1, 0, 0, 0, {}});
                    }
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.type = EventType::Size;
                    out.value = 1;
                    return true;
                case SDL_WINDOWEVENT_RESTORED:
                    out.type = EventType::Size;
                    out.x = WIDTH;
                    out.y = HEIGHT;
                    return true;
                case SDL_WINDOWEVENT_MOVED:
                    out.type = EventType::Move;
                    out.x = e.window.data1;
                    out.y = e.window.data2;
                    return true;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Draw(true);
                    return false;
                default: return false;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const int vk = VirtualKeyOfScancode(e.key.keysym.scancode);
            // The accelerators: their keys do not reach the key handlers.
            if (vk == 0x0D && (e.key.keysym.mod & KMOD_ALT)) {
                if (!down || e.key.repeat) return false;
                out.type = EventType::Command;
                out.value = ID_SCREEN_MODE;
                return true;
            }
            if (vk == 0x70) {
                if (!down || e.key.repeat) return false;
                out.type = EventType::Command;
                out.value = ID_HELP;
                return true;
            }
            if (vk == 0) return false;
            out.type = down ? EventType::KeyDown : EventType::KeyUp;
            out.value = vk;
            out.param = e.key.repeat;
            return true;
        }
        case SDL_MOUSEMOTION:
            out.type = EventType::MouseMove;
            out.x = e.motion.x;
            out.y = e.motion.y;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2
                        : e.button.button == SDL_BUTTON_MIDDLE ? 4 : 0;
            if (!b) return false;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? EventType::ButtonDown : EventType::ButtonUp;
            out.value = b;
            out.x = e.button.x;
            out.y = e.button.y;
            return true;
        }
        case SDL_MOUSEWHEEL: {
            const int steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (steps == 0) return false;
            out.type = EventType::Wheel;
            out.value = steps * 120;
            out.x = m_cursorX;
            out.y = m_cursorY;
            return true;
        }
        default:
            return false;
    }
}

bool SdlHost::TakeQueued(HostEvent& event) {
    if (TakePosted(event)) {
        Track(event);
        return true;
    }
    // Pumping asks the display server; every few milliseconds is enough for
    // input and keeps an idle wait for a click cheap.
    const Uint32 ticks = SDL_GetTicks();
    if (ticks - m_impl->lastPump >= PUMP_INTERVAL_MS) {
        SDL_PumpEvents();
        m_impl->lastPump = ticks;
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (e.type == m_impl->wakeEvent) {
            if (TakePosted(event)) {
                Track(event);
                return true;
            }
            continue;
        }
        if (Translate(&e, event)) {
            Track(event);
            return true;
        }
    }
    return false;
}

bool SdlHost::ReadEvent(HostEvent& event, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    for (;;) {
        ShowDueFrame();
        if (TakeQueued(event)) return true;
        const int64_t left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        // A gathered frame is shown when it is due, not at the end of the wait.
        const int wait = int(std::min<int64_t>(left, MsUntilFrameDue()));
        if (wait <= 2) {
            // The idle loop comes here a thousand times a second: a plain sleep and one
            // pump cost far less than the event wait's own machinery.
            std::this_thread::sleep_for(std::chrono::milliseconds(wait));
        } else {
            SDL_WaitEventTimeout(nullptr, wait);
            m_impl->lastPump = SDL_GetTicks();
        }
    }
}

void SdlHost::WarpCursor(int x, int y) {
    if (!m_window) return;
    // Picture coordinates to window pixels through the picture's scale and offset.
    float scaleX = 1, scaleY = 1;
    int offsetX = 0, offsetY = 0;
    m_picture.Mapping(scaleX, scaleY, offsetX, offsetY);
    SDL_WarpMouseInWindow(Win(m_window), int((x + offsetX) * scaleX), int((y + offsetY) * scaleY));
    m_cursorX = x;
    m_cursorY = y;
}

void SdlHost::ClipCursor(const Rect* clientRect) {
    if (!m_window) return;
    if (!clientRect) {
        SDL_SetWindowMouseRect(Win(m_window), nullptr);
        return;
    }
    float scaleX = 1, scaleY = 1;
    int offsetX = 0, offsetY = 0;
    m_picture.Mapping(scaleX, scaleY, offsetX, offsetY);
    SDL_Rect r{int((clientRect->left + offsetX) * scaleX), int((clientRect->top + offsetY) * scaleY),
               int((clientRect->right - clientRect->left) * scaleX), int((clientRect->bottom - clientRect->top) * scaleY)};
    SDL_SetWindowMouseRect(Win(m_window), &r);
}

void SdlHost::CaptureMouse(bool on) { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

uint32_t SdlHost::CreateSystemCursor(SystemCursor kind) {
    static const SDL_SystemCursor map[] = {
        SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_IBEAM,    SDL_SYSTEM_CURSOR_WAIT,   SDL_SYSTEM_CURSOR_CROSSHAIR,
        SDL_SYSTEM_CURSOR_ARROW,    SDL_SYSTEM_CURSOR_SIZENWSE, SDL_SYSTEM_CURSOR_SIZENESW, SDL_SYSTEM_CURSOR_SIZEWE,
        SDL_SYSTEM_CURSOR_SIZENS,   SDL_SYSTEM_CURSOR_SIZEALL,  SDL_SYSTEM_CURSOR_NO,     SDL_SYSTEM_CURSOR_WAITARROW,
    };
    SDL_Cursor* c = SDL_CreateSystemCursor(map[int(kind)]);
    if (!c) return 0;
    m_impl->cursors[m_impl->nextCursor] = c;
    return m_impl->nextCursor++;
}

uint32_t SdlHost::CreateCursor(const CursorImage& image) {
    if (image.width <= 0 || image.height <= 0) return 0;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return 0;
    SDL_Cursor* c = SDL_CreateColorCursor(s, image.hotX, image.hotY);
    SDL_FreeSurface(s);
    if (!c) return 0;
    m_impl->cursors[m_impl->nextCursor] = c;
    return m_impl->nextCursor++;
}

void SdlHost::FreeCursor(uint32_t handle) {
    auto it = m_impl->cursors.find(handle);
    if (it == m_impl->cursors.end()) return;
    if (m_impl->shownCursor == handle) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        m_impl->shownCursor = 0;
    }
    SDL_FreeCursor(it->second);
    m_impl->cursors.erase(it);
}

void SdlHost::SetCursor(uint32_t handle) {
    auto it = m_impl->cursors.find(handle);
    if (it == m_impl->cursors.end()) return;
    SDL_SetCursor(it->second);
    m_impl->shownCursor = handle;
}

std::optional<MessageBoxAnswer> SdlHost::ShowMessageBox(const std::string& text, const std::string& caption,
                                                        MessageBoxButtons buttons, MessageBoxIcon icon) {
    // The box holds the thread: what was painted before it is shown first.
    ShowPresents();
    m_inMessageBox = true;
    const auto drawn = ShowDrawnMessageBox(m_window, text, caption, buttons, [this] { Draw(true); });
    m_inMessageBox = false;
    if (drawn) {
        if (drawn->closeRequested) {
            HostEvent close;
            close.type = EventType::Close;
            PostEvent(close);
        }
        return drawn->answer;
    }
    return ShowSdlMessageBox(text, caption, buttons, icon);
}

std::optional<MessageBoxAnswer> SdlHost::ShowSdlMessageBox(const std::string& text, const std::string& caption,
                                                           MessageBoxButtons buttons, MessageBoxIcon icon) {
    std::vector<SDL_MessageBoxButtonData> list;
    switch (buttons) {
        case MessageBoxButtons::Ok:
            list = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"}};
            break;
        case MessageBoxButtons::OkCancel:
            list = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"},
                    {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "キャンセル"}};
            break;
        case MessageBoxButtons::YesNo:
            list = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 2, "はい"}, {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 3, "いいえ"}};
            break;
    }
    const std::string utfText = ToDisplayText(text), utfCaption = ToDisplayText(caption);
    SDL_MessageBoxData data{};
    data.flags = icon == MessageBoxIcon::Stop ? SDL_MESSAGEBOX_ERROR
               : icon == MessageBoxIcon::Exclamation ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    data.window = Win(m_window);
    data.title = utfCaption.c_str();
    data.message = utfText.c_str();
    data.numbuttons = int(list.size());
    data.buttons = list.data();
    int id = -1;
    // The box holds the thread: what was painted before it is shown first.
    ShowPresents();
    m_inMessageBox = true;
    const int rc = SDL_ShowMessageBox(&data, &id);
    // Focus changes the box caused are still queued; drop them while the flag holds.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    m_inMessageBox = false;
    if (rc != 0) {
        std::fprintf(stderr, "message box: SDL cannot show it: %s\n", SDL_GetError());
        return std::nullopt;
    }
    // Closed without a button: the one Escape presses.
    if (id < 0)
        return buttons == MessageBoxButtons::YesNo ? MessageBoxAnswer::No
             : buttons == MessageBoxButtons::OkCancel ? MessageBoxAnswer::Cancel : MessageBoxAnswer::Ok;
    return MessageBoxAnswer(id);
}

AudioDevice* SdlHost::GetAudioDevice() {
    if (!m_audio) {
        m_audio = CreateSdlAudioDevice();
        // A sound that ends ends a wait with an empty event, so the game sees the end when it comes.
        m_audio->Mixer().SetEndListener([this] { PostEvent(HostEvent{}); });
    }
    return m_audio.get();
}

DisplayInfo SdlHost::GetDisplayInfo() const {
    DisplayInfo info;
    SDL_DisplayMode mode{};
    const int display = m_window ? std::max(SDL_GetWindowDisplayIndex(Win(m_window)), 0) : 0;
    if (SDL_GetDesktopDisplayMode(display, &mode) == 0)
        info.desktop = {mode.w, mode.h, int(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate};
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i)
        if (SDL_GetDisplayMode(display, i, &mode) == 0)
            info.modes.push_back({mode.w, mode.h, int(SDL_BITSPERPIXEL(mode.format)), mode.refresh_rate});
    return info;
}

}  // namespace platform
