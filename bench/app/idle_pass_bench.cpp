// The main loop with nothing to do: how many idle passes a second, and how
// much of a core and how many wakes a second waiting in a real window costs
// on the demo (for a click with its music playing, on its title screen, in
// its game menu); and passes a second while the engine runs an instruction in each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "app/main_loop.h"
#include "app/main_wnd.h"
#include "platform/clock.h"
#include "platform/headless_host.h"
#include "platform/sdl_host.h"
#include "scenario/scenario_engine.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/message/msg_window.h"
#include "ui/message/msg_window_set.h"
#include "graphics/screen.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"
#include "tools/menus/menu_images.h"
#include "tools/scenario/assembler.h"
#include "tools/testgame/temp_game.h"

namespace {

// CPU seconds of the whole program, or of the calling thread alone.
double CpuSeconds(int who = RUSAGE_SELF) {
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

constexpr const char* WAITING_START = "wait 100000000\n";
constexpr const char* COUNTING_START = "set_var_count 4\nloop:\ninc_var 1\ngoto loop\n";

// A main window over a temporary game on the given host, with the given start
// scenario, or over a copy of the demo (with its own start scenario unless one is given).
struct Game {
    explicit Game(platform::Host& host, const char* start = WAITING_START,
                  const std::vector<tools::PackFile>& images = {}, bool onDemo = false) {
        setenv("XDG_RUNTIME_DIR", folder.Dir().c_str(), 1);
        if (onDemo || !start) {
            std::filesystem::copy(TM_DEMO_DIR, folder.Dir(), std::filesystem::copy_options::recursive |
                                                               std::filesystem::copy_options::overwrite_existing);
            for (const char* stray : {"QUELB.SAV", "QUELB.SAV.lock"}) std::filesystem::remove(folder.Path(stray));
        } else {
            folder.AddFolderPart("KKD", images);
        }
        if (start) {
            std::vector<std::string> errors;
            if (auto file = tools::AssembleScenarioFile(start, &errors)) {
                if (onDemo) std::filesystem::remove(folder.Path("ISF/START.isf"));
                folder.AddFile("ISF/START.isf", *file);
            }
        }
        platform::SetHost(&host);
        theApp.m_strGameDir = folder.Dir();
        theInput = new CInputState;
        theMainWnd = new CMainWnd;
        ok = theMainWnd->CreateMainWindow() == 1;
    }
    ~Game() {
        theMainWnd->DestroyWindow();
        delete theMainWnd;
        theMainWnd = nullptr;
        delete theInput;
        theInput = nullptr;
        platform::SetHost(nullptr);
    }
    tools::TempGame folder;
    bool ok = false;
};

// Ends the run without the quit question.
void CloseAtOnce(platform::Host& host) {
    platform::HostEvent close;
    close.type = platform::EventType::Close;
    close.value = platform::CLOSE_AT_ONCE;
    host.PostEvent(close);
}

// What a pass costs at least: a millisecond on, the clock read and the key state.
void ClockAndKeys(platform::HeadlessHost& host) {
    host.Clock().Advance(1);
    benchmark::DoNotOptimize(platform::NowMs());
    benchmark::DoNotOptimize(host.IsKeyDown(0x11));
    benchmark::DoNotOptimize(host.IsPrimaryButtonDown());
}

// Nanoseconds of that.
double ClockAndKeysNs(platform::HeadlessHost& host) {
    constexpr int ROUNDS = 1000000;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < ROUNDS; ++i) ClockAndKeys(host);
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / ROUNDS;
}

// One idle pass on the virtual clock, a millisecond apart, with its cost as a
// multiple of the baseline's measured in the same run.
void BM_IdlePass(benchmark::State& state) {
    platform::HeadlessHost host;
    Game game(host);
    if (!game.ok) return state.SkipWithError("no main window");
    const double baseline = ClockAndKeysNs(host);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        host.Clock().Advance(1);
        benchmark::DoNotOptimize(theApp.OnIdle(0));
    }
    const double pass = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
                        double(state.iterations());
    state.counters["x_clock_and_keys"] = pass / baseline;
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_IdlePass);

// One idle pass that runs one scenario instruction (a counting loop).
void BM_IdlePassRunningTheEngine(benchmark::State& state) {
    platform::HeadlessHost host;
    Game game(host, COUNTING_START);
    if (!game.ok) return state.SkipWithError("no main window");
    for (auto _ : state) {
        host.Clock().Advance(1);
        benchmark::DoNotOptimize(theApp.OnIdle(0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_IdlePassRunningTheEngine);

// The characters message window 0 shows, counted across its pages: the
// messages here are all full-width characters, two half-width cells each.
struct RevealCount {
    static uint32_t CellsOnPage() {
        const CMsgWindow* window = theMainWnd->m_pMsgWindowSet->Window(0);
        return window ? window->ShownChars() : 0;
    }
    void Start() { onPage = CellsOnPage(); }
    void Update() {
        const uint32_t shown = CellsOnPage();
        // A new page starts its count again.
        cells += shown >= onPage ? shown - onPage : shown;
        onPage = shown;
    }
    double Characters() const { return double(cells) / 2; }
    uint64_t cells = 0;
    uint32_t onPage = 0;
};

// Message window 0 over the frame image named, revealing a message of 100
// full-width characters at the configured speed, again and again.
std::string RevealingStart(const std::string& frame) {
    std::string start = "show_slot 0, 0, 0\nsetup_msg_window 0, 0, \"" + frame +
                        "\"\nmove_msg_window 0, 20, 420, 0, 0, 0\n"
                        "set_text_speed 0, 1\nopen_msg_window 0\nloop:\nnumbered_message 0, 0, \"{page}";
    for (int i = 0; i < 100; ++i) start += "漢";
    return start + "\"\ngoto loop\n";
}

// One idle pass, a millisecond apart, while message window 0 reveals a long
// message at the configured speed; the message starts again when it ends. The
// characters it reveals a virtual second are the speed the text needs.
void BM_IdlePassRevealing(benchmark::State& state) {
    const std::string start = RevealingStart("WAKU.kkp");
    platform::HeadlessHost host;
    Game game(host, start.c_str(), {{"WAKU.kkp", WriteKkp(WritePng(SolidPng(760, 160, 20, 30, 60, 220)))}});
    if (!game.ok) return state.SkipWithError("no main window");
    RevealCount revealed;
    revealed.Start();
    for (auto _ : state) {
        host.Clock().Advance(1);
        benchmark::DoNotOptimize(theApp.OnIdle(0));
        revealed.Update();
    }
    state.counters["characters_per_virtual_second"] = revealed.Characters() * 1000 / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_IdlePassRevealing);

// Baseline: what a pass costs at least, reading the clock and the key state.
void BM_ClockAndKeysBaseline(benchmark::State& state) {
    platform::HeadlessHost host;
    platform::SetHost(&host);
    for (auto _ : state) ClockAndKeys(host);
    platform::SetHost(nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_ClockAndKeysBaseline);

// A real window for the host; false, with the case skipped, without an X
// display or SDL video.
bool OpenAWindow(benchmark::State& state, platform::SdlHost& host) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display");
        return false;
    }
    if (!host.Init()) {
        state.SkipWithError("SDL video unavailable");
        return false;
    }
    return true;
}

// Ten seconds of the main loop in a real window, counted from the first pass
// on which ready() answers true (which may drive the game as a player would
// until then): the share of one core the whole program uses (the sound
// output's callback and the music threads included), the window's thread
// alone, and how often that thread wakes. during() sees each pass of the
// count, and atEnd the game as the count ends. The count's wall-clock
// seconds, or nothing when ready() never answered true.
std::optional<double> MeasureInAWindow(benchmark::State& state, platform::SdlHost& host,
                                       const std::function<bool()>& ready, const std::function<void()>& atEnd = {},
                                       const std::function<void()>& during = {}) {
    bool measuring = false, closed = false;
    double cpu0 = 0, windowCpu0 = 0, windowCpu = 0;
    long passes = 0;
    auto t0 = std::chrono::steady_clock::now();
    RunMainLoop(host, [&] {
        const auto now = std::chrono::steady_clock::now();
        if (!measuring) {
            if (!ready()) return;
            measuring = true;
            cpu0 = CpuSeconds();
            windowCpu0 = CpuSeconds(RUSAGE_THREAD);
            t0 = now;
        }
        ++passes;
        if (!closed && during) during();
        if (!closed && now - t0 > std::chrono::seconds(10)) {
            closed = true;
            windowCpu = CpuSeconds(RUSAGE_THREAD) - windowCpu0;
            if (atEnd) atEnd();
            CloseAtOnce(host);
        }
    });
    if (!measuring) return std::nullopt;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["core_share_percent"] = 100.0 * (CpuSeconds() - cpu0) / wall;
    state.counters["window_thread_percent"] = 100.0 * windowCpu / wall;
    state.counters["wakes_per_second"] = double(passes) / wall;
    return wall;
}

const CSysMenu* RunningMenu(int index) {
    const CSysMenu* menu = theMainWnd->m_pMenuMgr ? theMainWnd->m_pMenuMgr->Menu(index) : nullptr;
    return menu && menu->IsActive() && menu->State() == MENU_STATE_RUNNING && !menu->IsMoving() ? menu : nullptr;
}

// Posts a press and a release of a mouse button at a point, one a pass.
struct Presser {
    void operator()(platform::Host& host, int button, int x, int y) {
        if (sent >= 2) return;
        platform::HostEvent e;
        e.type = sent++ == 0 ? platform::EventType::ButtonDown : platform::EventType::ButtonUp;
        e.value = button;
        e.x = x;
        e.y = y;
        host.PostEvent(e);
    }
    int sent = 0;
};

// Once the demo's title screen runs, its start button is pressed and let go
// (the press ends the title); true once the story waits for a click.
struct PastTheTitle {
    bool operator()(platform::Host& host) {
        const tools::MenuBox start = tools::TitleButtonBox(0);
        if (RunningMenu(MENU_TITLE) || title.sent == 1) title(host, 1, start.cx(), start.cy());
        return title.sent == 2 && !theMainWnd->m_pMenuMgr->IsAnyOpen() &&
               (theMainWnd->m_pEngine->GetState() == CScenarioEngine::WAIT_INPUT ||
                theMainWnd->m_pScreen->IsAnyWindowWaitingClick());
    }
    Presser title;
};

// A case on the demo in a real window: measure runs on it once an iteration.
void OnTheDemoInAWindow(benchmark::State& state, const std::function<void(platform::SdlHost&)>& measure) {
    platform::SdlHost host;
    if (!OpenAWindow(state, host)) return;
    Game game(host, nullptr);
    if (!game.ok) return state.SkipWithError("no main window");
    for (auto _ : state) measure(host);
}

// The demo in a real window, from where it first waits for a click, for ten
// seconds with its music playing. Needs an X display; without a sound card,
// run it with SDL_AUDIODRIVER=dummy.
void BM_WaitingForAClick(benchmark::State& state) {
    OnTheDemoInAWindow(state, [&](platform::SdlHost& host) {
        PastTheTitle past;
        bool music = false;
        if (!MeasureInAWindow(state, host, [&] { return past(host); }, [&] {
                const CSoundDevice* device = theMainWnd->m_pSound ? theMainWnd->m_pSound->GetDevice() : nullptr;
                music = device && device->IsPlaying(SLOT_BGM);
            }))
            return state.SkipWithError("the demo never waited for a click");
        state.counters["music_playing"] = music;
    });
}
BENCHMARK(BM_WaitingForAClick)->Iterations(1)->Unit(benchmark::kSecond);

// The same on the demo's title screen, once its intro has played and its
// buttons wait for the player.
void BM_WaitingOnTheTitle(benchmark::State& state) {
    OnTheDemoInAWindow(state, [&](platform::SdlHost& host) {
        if (!MeasureInAWindow(state, host, [] { return RunningMenu(MENU_TITLE) != nullptr; }))
            state.SkipWithError("the title screen never ran");
    });
}
BENCHMARK(BM_WaitingOnTheTitle)->Iterations(1)->Unit(benchmark::kSecond);

// The same with the game menu open over the demo's first click wait (a right
// click), once its buttons have slid in.
void BM_WaitingInTheGameMenu(benchmark::State& state) {
    OnTheDemoInAWindow(state, [&](platform::SdlHost& host) {
        PastTheTitle past;
        Presser rightClick;
        bool waited = false;
        const auto ready = [&] {
            waited = waited || past(host);
            if (waited) rightClick(host, 2, 400, 300);
            return RunningMenu(MENU_GAME) != nullptr;
        };
        if (!MeasureInAWindow(state, host, ready)) state.SkipWithError("the game menu never ran");
    });
}
BENCHMARK(BM_WaitingInTheGameMenu)->Iterations(1)->Unit(benchmark::kSecond);

// A real window revealing text for ten seconds: message window 0 prints a
// 100-character message at the configured speed, again and again. The share of
// one core the program uses, the window's thread alone, its wakes and shown
// frames a second, and the characters it reveals a second (which fewer frames
// must not slow). Needs an X display, like the case above.
void BM_RevealingInAWindow(benchmark::State& state) {
    platform::SdlHost host;
    if (!OpenAWindow(state, host)) return;
    // Over the demo's pictures, the menus' among them.
    Game game(host, RevealingStart("waku.kkp").c_str(), {}, true);
    if (!game.ok) return state.SkipWithError("no main window");
    for (auto _ : state) {
        uint64_t frames0 = 0;
        RevealCount revealed;
        // The count starts once the window shows and the first characters come.
        const auto shown = [&] {
            if (theMainWnd->m_pScreen->GetWindowsShowState() != MSG_SHOW_VISIBLE) return false;
            frames0 = host.FramesShown();
            revealed.Start();
            return true;
        };
        const std::optional<double> wall = MeasureInAWindow(state, host, shown, {}, [&] { revealed.Update(); });
        if (!wall) return state.SkipWithError("the message window never showed");
        state.counters["frames_per_second"] = double(host.FramesShown() - frames0) / *wall;
        state.counters["characters_per_second"] = revealed.Characters() / *wall;
    }
}
BENCHMARK(BM_RevealingInAWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
