/*
 * Plays a movie from a scenario and checks when the engine goes on to the next instruction. The
 * script sets variable 1 to 7 right after play_movie, so 0 there means the engine is still held
 * and 7 that it went on. Each test prepares the game folder first, then Start builds the window
 * and Run moves the virtual clock one millisecond a pass. The movie's end, a click or a file that
 * cannot be used lets the scenario continue.
 */
#include <cstdlib>

#include "app/main_wnd.h"
#include "platform/host.h"
#include "sound/movie_player.h"
#include "tests/scenario_sound/sound_scenario_fixture.h"
#include "tools/movies/movie_writer.h"

namespace {

using MovieCommandTest = SoundScenarioTest;

constexpr char MOVIE_SCRIPT[] =
    "set_var_count 10\nplay_movie 100, 50, 320, 240, \"op\"\nset_var 1, 7\nwait 100000000\n";

// Pixels lie row by row, 800 to a row, so (260, 170) is index 170 * 800 + 260 = 136260. The mask
// drops the top byte and leaves the three bytes that Near compares.
uint32_t PixelAt(const platform::HeadlessHost& host, int x, int y) { return host.Frame()[size_t(y) * 800 + x] & 0xFFFFFF; }

bool Near(uint32_t got, uint32_t want) {
    // The bytes are compared one at a time as ints, since an unsigned difference would wrap; 12
    // apart still passes, 13 fails.
    for (int shift : {0, 8, 16})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 12) return false;
    return true;
}

TEST_F(MovieCommandTest, TheEngineWaitsWhileTheMoviePlaysAndItsEndResumesIt) {
    // Found without regard to case, with ".AVI" added to a bare name.
    ASSERT_TRUE(tools::WriteMovie(m_game.Path("Op.Avi"), tools::MovieRecipe{}));
    ASSERT_TRUE(Start(MOVIE_SCRIPT));
    Run(2);
    ASSERT_TRUE(theMainWnd->m_pMovie->IsPlaying()) << m_program.Messages();
    EXPECT_TRUE(Near(PixelAt(m_host, 260, 170), tools::MovieFrameColour(0)));
    EXPECT_GT(Listen(4410), 1000) << "its sound is heard";
    Run(450);
    EXPECT_TRUE(Near(PixelAt(m_host, 260, 170), tools::MovieFrameColour(4)));
    EXPECT_EQ(Engine().Vars().Get(1), 0) << "the engine waits";
    Run(600);
    EXPECT_FALSE(theMainWnd->m_pMovie->IsPlaying());
    EXPECT_EQ(Engine().Vars().Get(1), 7) << "the end resumed the scenario";
    EXPECT_FALSE(Near(PixelAt(m_host, 260, 170), tools::MovieFrameColour(9))) << "the stage is shown again";
    EXPECT_TRUE(m_host.MessageLog().empty()) << m_program.Messages();
}

TEST_F(MovieCommandTest, AClickStopsTheMovieAndResumesTheScenario) {
    ASSERT_TRUE(tools::WriteMovie(m_game.Path("OP.AVI"), tools::MovieRecipe{}));
    ASSERT_TRUE(Start(MOVIE_SCRIPT));
    Run(200);
    ASSERT_TRUE(theMainWnd->m_pMovie->IsPlaying());
    // This point lies outside the movie's rectangle, whether 320, 240 is read as its size or as
    // its far corner, so a click need not hit the picture.
    m_program.Deliver(platform::EventType::ButtonDown, 1, 400, 300);
    m_program.Deliver(platform::EventType::ButtonUp, 1, 400, 300);
    Run(2);
    EXPECT_FALSE(theMainWnd->m_pMovie->IsPlaying());
    EXPECT_EQ(Engine().Vars().Get(1), 7);
}

TEST_F(MovieCommandTest, AFileThatIsNoMovieIsToldAndTheScenarioGoesOn) {
    struct Case {
        const char* file;  // what the data folder holds as OP.AVI; null: nothing
        bool enabled;
        const char* told;
    };
    const Case cases[] = {
        {"not a movie", true, "ムービーの初期化に失敗しました。"},
        {nullptr, true, "ムービーの初期化に失敗しました。"},
        {"not a movie", false, nullptr},  // movies switched off: the command only goes on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.file ? c.file : "no file") << (c.enabled ? "" : ", disabled"));
        if (c.file) m_game.AddFile("OP.AVI", std::string_view(c.file));
        theApp.m_bMovieEnabled = c.enabled;
        const size_t before = m_host.MessageLog().size();
        ASSERT_TRUE(Start(MOVIE_SCRIPT));
        // One pass each for set_var_count, play_movie and set_var; if play_movie waited at all,
        // variable 1 would not be 7 yet.
        Run(3);
        EXPECT_EQ(Engine().Vars().Get(1), 7);
        ASSERT_EQ(m_host.MessageLog().size() - before, c.told ? 1u : 0u) << m_program.Messages();
        if (c.told) {
            EXPECT_NE(m_host.MessageLog().back().find(c.told), std::string::npos);
        }
        EndWindow();
        // The second case relies on this removal to find no file.
        std::remove(m_game.Path("OP.AVI").c_str());
    }
}

}  // namespace
