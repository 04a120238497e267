// The codec libraries cost some 20 MB of memory: the program maps them once a
// movie opens, not at its start. Checked in this process's own map of files,
// with the real main window on the headless host playing the demo's movie.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/main_wnd.h"
#include "core/game_app.h"
#include "platform/headless_host.h"
#include "scenario/scenario_engine.h"
#include "sound/movie_player.h"
#include "state/var_array.h"
#include "tests/support/headless_program.h"
#include "tools/scenario/assembler.h"

namespace {

bool CodecsMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libavcodec") != std::string::npos) return true;
    return false;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MovieLoad, TheCodecLibrariesAreMappedOnlyOnceAMovieOpensAndThenItPlays) {
    HeadlessProgram program;
    platform::HeadlessHost& host = program.Host();
    tools::TempGame& game = program.Game();
    // The demo's movie: 2 s, 10 pictures a second, each one solid colour of its own.
    const std::vector<uint8_t> movie = ReadAll(TM_DEMO_DIR "/op.avi");
    ASSERT_FALSE(movie.empty());
    game.AddFile("OP.AVI", movie);
    game.AddFile("QUELB.SUF", std::string_view("[StartUpInfo]\r\nTITLE=Movie Load Test\r\n"));
    game.AddFolderPart("KKD", {});
    std::vector<std::string> errors;
    const auto scenario = tools::AssembleScenarioFile(
        "set_var_count 10\nwait 1000\nplay_movie 100, 50, 320, 240, \"OP\"\nset_var 1, 1\nwait 100000000\n", &errors);
    ASSERT_TRUE(scenario) << (errors.empty() ? "" : errors[0]);
    game.AddFile("ISF/START.isf", *scenario);

    ASSERT_FALSE(CodecsMapped()) << "the program links a codec library";
    ASSERT_TRUE(theApp.InitInstance());
    bool mappedBeforeTheMovie = false, mappedWhilePlaying = true, played = false, closed = false;
    std::set<uint32_t> shown;  // the colours at the movie rectangle's middle
    int wentOn = 0;
    constexpr uint32_t END_MS = 4500;
    host.SetRunEnd(END_MS);
    RunMainLoop(host, [&] {
        const uint32_t now = host.Elapsed();
        if (now < 900) mappedBeforeTheMovie = mappedBeforeTheMovie || CodecsMapped();
        if (theMainWnd->m_pMovie && theMainWnd->m_pMovie->IsPlaying()) {
            if (!played) mappedWhilePlaying = CodecsMapped();
            played = true;
            shown.insert(host.Frame()[size_t(170) * 800 + 260] & 0xFFFFFF);
        }
        wentOn = theMainWnd->m_pEngine->Vars().Get(1);
        if (!closed && now >= END_MS) {
            closed = true;
            platform::HostEvent close;
            close.type = platform::EventType::Close;
            close.value = platform::CLOSE_AT_ONCE;
            host.PostEvent(close);
        }
    });
    theApp.ExitInstance();

    EXPECT_FALSE(mappedBeforeTheMovie) << "the window and its game started without them";
    ASSERT_TRUE(played) << program.Messages();
    EXPECT_TRUE(mappedWhilePlaying);
    EXPECT_GE(shown.size(), 15u) << "the movie's pictures follow one another";
    EXPECT_EQ(wentOn, 1) << "the scenario went on after the movie";
    EXPECT_EQ(program.Messages(), "");
}

}  // namespace
