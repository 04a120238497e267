// The message layers' per-pass and per-run work: logging a 100-character
// message, and one pass of an open button bar while the scenario waits for a
// click (its indicator turning on the 17 ms grid). Each runs beside a memcpy of
// the bytes it writes: the message's, and one indicator cell's.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/graphics/beside_memcpy.h"
#include "resources/image_file_set.h"
#include "tests/ui/fake_msg_host.h"
#include "tests/ui/fake_ui_window.h"
#include "tools/images/kkd_writer.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"
#include "tools/testgame/temp_game.h"
#include "ui/message/msg_log.h"

namespace {

constexpr int CELL = 32;

std::vector<uint8_t> Sheet(int cells) {
    PngImage png{CELL * cells, CELL, std::vector<uint8_t>(size_t(CELL) * cells * CELL * 4, 200), 6};
    std::vector<SurfaceCell> table;
    for (int c = 0; c < cells; ++c)
        table.push_back({int16_t(8 + 40 * ((c % 33) / 4)), 10, int16_t(c * CELL), 0, CELL, CELL});
    return WriteKkp(WritePng(png), table);
}

void BM_LogAppendMessage(benchmark::State& state) {
    FakeUiWindow window;
    FakeMsgHost host;
    CMsgLog log(window, host);
    std::string message;
    for (int i = 0; i < 100; ++i) message += "\x82\xa0";
    message += "\n";
    RunBesideMemcpy(state, message.size(), [&] { log.Append(message.c_str(), 16, 0, 0, 0, "voice01"); });
}
BENCHMARK(BM_LogAppendMessage)->UseManualTime();

void BM_BarWaitPass(benchmark::State& state) {
    tools::TempGame game;
    std::vector<uint8_t> mask(800 * 600, 255);
    game.AddFolderPart("KKD", {{"FRAME.kkp", WriteKkp(WritePng(SolidPng(400, 60, 10, 20, 30, 255)))},
                               {"BAR.kkp", Sheet(41)},
                               {"IND.kkp", Sheet(7)},
                               {"MASK.KKD", WriteKkd(800, 600, GreyPalette(), LzssLiteralOnly(mask))}});
    CImageFileSet set;
    set.Open(game.Path("KKD"), 0, 0);
    FakeUiWindow window;
    window.imageSet = &set;
    // Painting goes nowhere; kept rectangles would only grow the run's memory.
    window.onRepaint = [&window](const Rect&) { window.repaints.clear(); };
    FakeMsgHost host;
    host.engineState = ENGINE_STATE_WAIT_INPUT;
    CMsgText text(window, host);
    text.Setup("FRAME.kkp", "BAR.kkp", "IND.kkp", "MASK.KKD");
    window.windowFrame = text.FrameSurface();
    text.Show();
    uint32_t now = 0;
    RunBesideMemcpy(state, size_t(CELL) * CELL * 4, [&] {
        now += 17;
        text.Update(now, {0, 500});
    });
}
BENCHMARK(BM_BarWaitPass)->UseManualTime();

}  // namespace
