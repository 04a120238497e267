// Opens the real window and one message box over it, and prints the answer:
// message_box_window.sh looks at the box and answers it as a player would.
//   message_box_probe ok|okcancel|yesno CAPTION TEXT
#include <cstdio>
#include <cstring>

#include "platform/sdl_host.h"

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
    const auto answer = host.ShowMessageBox(argv[3], argv[2], buttons, platform::MessageBoxIcon::Information);
    std::printf("%s\n", answer ? platform::AnswerName(*answer) : "none");
    return 0;
}
