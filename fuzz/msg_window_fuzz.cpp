// A message window printing any stream: the first byte picks the window's
// settings (shown or not, speed, font size, skipping, a multi-line message),
// the rest is the stream. Every stream must end within a bounded number of
// passes (clicks answer its waits) and never read or draw outside its window.
#include "core/frame_timer.h"
#include "resources/image_file_set.h"
#include "tests/ui/fake_msg_window_host.h"
#include "tests/ui/fake_ui_window.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"
#include "tools/testgame/temp_game.h"
#include "ui/message/msg_window.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct Pictures {
    Pictures() {
        game.AddFolderPart("KKD", {{"FRAME.kkp", WriteKkp(WritePng(SolidPng(300, 80, 10, 20, 30, 255)))}});
        set.Open(game.Path("KKD"), 0, 0);
    }
    tools::TempGame game;
    CImageFileSet set;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Pictures pictures;
    if (size < 1) return 0;
    const uint8_t settings = data[0];
    // A buffer of exactly the stream's size, so a read past it is caught.
    const size_t n = size - 1;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[n ? n : 1]);
    if (n) std::memcpy(bytes.get(), data + 1, n);

    FakeUiWindow window;
    window.imageSet = &pictures.set;
    FakeMsgWindowHost host;
    host.skippingStrict = (settings & 4) != 0;
    CMsgWindow win(window, host);
    win.Setup("FRAME.kkp", nullptr, nullptr, nullptr);
    win.ResetTextArea();
    win.SetStringSlot(3, "\x82\xa0\x82\xa2 ab");
    win.SetFontSize((settings & 8) ? 1 : 24);
    if (settings & 1) win.OpenMessage();
    win.SetTextSpeed((settings & 2) ? 0 : 1);
    if (settings & 16) {
        win.SetLineText(bytes.get(), n, 1 + (settings >> 5));
        win.StartLineMessage(bytes.get(), n);
    } else {
        win.StartMessage(bytes.get(), n);
    }
    theFrameTimer.m_dwNow = 1000;
    const Point inside{20, 20};
    // Each character takes two passes, each click wait one click.
    for (size_t pass = 0; pass < 8 * n + 64 && host.resumed == 0; ++pass) {
        theFrameTimer.m_dwNow += 17;
        win.Tick();
        if (win.PrintState() == PRINT_WAIT || win.PrintState() == PRINT_LINES_WAIT) {
            win.MouseDown(1, inside);
            win.MouseUp(0, inside);
        }
        for (const Rect& r : window.repaints)
            if (r.left < -300 || r.top < -80 || r.right > 1100 || r.bottom > 680) std::abort();
        window.repaints.clear();
    }
    if (host.resumed != 1) std::abort();
    if (host.slotInfo2.size() > 80) std::abort();
    theFrameTimer.m_dwNow = 0;
    return 0;
}
