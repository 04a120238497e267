// A 100-character message revealed at the fastest gradual speed (1 ms a
// character, so one character every second pass), each step drawn on the text
// surface and presented through the stage, in a short window and in one as
// large as the stage. x_memcpy is the time over a memcpy of the glyph boxes'
// bytes; chars (characters a second) must stay the same for both sizes: only the changed
// rectangle is drawn and presented.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>
#include <string>

#include "core/frame_timer.h"
#include "graphics/screen.h"
#include "resources/image_file_set.h"
#include "tests/graphics/stage_fixture.h"
#include "tests/ui/fake_msg_window_host.h"
#include "tests/ui/fake_ui_window.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"
#include "tools/scenario/message_text.h"
#include "tools/testgame/temp_game.h"
#include "ui/message/msg_window.h"
#include "ui/message/msg_window_set.h"

namespace {

constexpr int CHARS = 100;
constexpr int32_t FONT = 16;

void BM_RevealMessage(benchmark::State& state) {
    const int32_t height = int32_t(state.range(0));
    tools::TempGame game;
    game.AddFolderPart("KKD", {{"FRAME.kkp", WriteKkp(WritePng(SolidPng(800, height, 10, 20, 30, 200)))}});
    CImageFileSet images;
    images.Open(game.Path("KKD"), 0, 0);
    FakeStageWindow stageWindow;
    CScreen screen(&stageWindow);
    stageWindow.m_pScreen = &screen;
    screen.Init();
    screen.ShowSlot(0, 0, 0);
    FakeUiWindow window;
    window.stage = &screen;
    window.imageSet = &images;
    window.onRepaint = [&](const Rect& r) { screen.OnPaint(&r); };
    FakeMsgWindowHost host;
    auto owned = std::make_unique<CMsgWindowSet>(window, host);
    CMsgWindowSet* set = owned.get();
    screen.AttachMsgWindows(std::move(owned));
    set->SetupWindow(0, "FRAME.kkp", nullptr, nullptr, nullptr, nullptr, nullptr);
    set->MoveTo(0, 0, 600 - height);
    set->OpenMessage(0);
    set->SetTextSpeed(0, 1);
    CMsgWindow& win = *set->Window(0);

    std::string text;
    for (int i = 0; i < CHARS; ++i) text += "漢";
    std::string error;
    const std::string stream = tools::EncodeMessage(text, &error).value_or("") + std::string(1, '\0');
    // Each run starts on a fresh page; that set-up is not timed, only the reveal.
    const size_t bytes = size_t(CHARS) * FONT * FONT * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
    std::vector<double> ratios;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        win.CloseMessage();
        win.OpenMessage();
        window.repaints.clear();
        stageWindow.m_Repaints.clear();
        stageWindow.m_Shown.clear();
        set->StartMessage(0, reinterpret_cast<const uint8_t*>(stream.data()), stream.size() - 1);
        const auto t0 = Clock::now();
        for (int pass = 0; win.PrintState() != PRINT_IDLE && pass < 4 * CHARS; ++pass) {
            theFrameTimer.m_dwNow += 17;
            win.Tick();
        }
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        const std::chrono::duration<double> revealed = t1 - t0, copied = t2 - t1;
        state.SetIterationTime(revealed.count());
        if (copied.count() > 0) ratios.push_back(revealed.count() / copied.count());
    }
    if (!ratios.empty()) {
        std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
        state.counters["x_memcpy"] = ratios[ratios.size() / 2];
    }
    state.counters["chars"] = benchmark::Counter(double(state.iterations()) * CHARS, benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_RevealMessage)->Arg(120)->Arg(600)->UseManualTime()->Unit(benchmark::kMillisecond);
