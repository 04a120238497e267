// Opens the real window and one message box over it, and prints the answer and
// whether the window is active again after the box (active, inactive, never active):
// message_box_window.sh looks at the box and answers it as a player would.
//   message_box_probe ok|okcancel|yesno CAPTION TEXT
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/sdl_host.h"

namespace {

// Reads the window's events until it is told it is active; false when that does not come in time.
bool WaitForActivation(platform::SdlHost& host, int ms) {
    platform::HostEvent e;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
        if (host.WaitEvent(e, 20) && e.type == platform::EventType::AppActivate && e.value) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    using platform::MessageBoxButtons;
    if (argc != 4) {
        std::fprintf(stderr, "usage: message_box_probe ok|okcancel|yesno CAPTION TEXT\n");
        return 2;
    }
    const MessageBoxButtons buttons = std::strcmp(argv[1], "yesno") == 0      ? MessageBoxButtons::YesNo
                                    : std::strcmp(argv[1], "okcancel") == 0 ? MessageBoxButtons::OkCancel
                                                                            : MessageBoxButtons::Ok;
    platform::SdlHost host;
    if (!host.Init() || !host.CreateWindow("message box probe", false, 0, 0)) {
        std::fprintf(stderr, "message_box_probe: no window: %s\n", host.Error().c_str());
        return 1;
    }
    // The window is the active one before the box, as the game's window is when a box comes.
    const bool activeBefore = WaitForActivation(host, 2000);
    const auto answer = host.ShowMessageBox(argv[3], argv[2], buttons, platform::MessageBoxIcon::Information);
    std::printf("%s\n", answer ? platform::AnswerName(*answer) : "none");
    // Then the game must go on: what the window hears in the next moment leaves it active.
    bool active = activeBefore;
    platform::HostEvent e;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end)
        if (host.WaitEvent(e, 20) && e.type == platform::EventType::AppActivate) active = e.value != 0;
    std::printf("%s\n", !activeBefore ? "never active" : active ? "active" : "inactive");
    return 0;
}
