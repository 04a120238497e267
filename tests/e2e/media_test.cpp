// CD music and movies as a player meets them: the program's own objects on the
// headless host, its main loop waiting as it does in a real run, the input
// scripted, and what is heard read from the recorded output and what is seen
// from the presented frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>

#include "platform/process.h"
#include "sound/cd_audio.h"
#include "sound/movie_player.h"
#include "state/var_array.h"
#include "tests/e2e/play_test.h"
#include "tools/cd/cd_image_writer.h"
#include "tools/movies/movie_writer.h"

namespace {

class MediaTest : public PlayTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override { m_host.SetRecordSound(true); }

    void MakeGame(std::string_view start) { MakeTestGame("Media Test", start); }
    void UseDisc(const std::vector<tools::CdToneTrack>& tracks) {
        // The program's fixture gives the variable back as it was.
        setenv("TESSARAMUNE_CD", tools::WriteCdImage(m_game.Dir(), "disc", tracks).c_str(), 1);
    }
    void Script(const std::string& text) {
        const platform::InputScript script = platform::ParseInputScript(text);
        ASSERT_TRUE(script.error.empty()) << script.error;
        m_host.SetScript(script.events);
    }
    // Starts the program and runs its main loop until `endMs`; each pass first
    // notes the time the recording began at, then calls `look`.
    void Run(uint32_t endMs, const std::function<void(uint32_t now)>& look = {}) {
        theApp.m_strGameDir = m_game.Dir();
        ASSERT_TRUE(theApp.InitInstance());
        m_host.SetRunEnd(endMs);
        bool closed = false;
        RunMainLoop(m_host, [&] {
            const uint32_t now = m_host.Elapsed();
            if (!m_recordStart && m_host.Audio().IsOpen())
                m_recordStart = now - uint32_t(m_host.RecordedSound().size() / 2 * 1000 / Rate());
            if (look) look(now);
            if (!closed && now >= endMs) {
                closed = true;
                CloseAtOnce(m_host);
            }
        });
        theApp.ExitInstance();
    }
    uint32_t Rate() const { return m_host.Audio().Mixer().OutputRate(); }
    // The loudest left sample heard between two times of the run.
    int Peak(uint32_t fromMs, uint32_t toMs) const {
        const std::vector<int16_t>& heard = m_host.RecordedSound();
        const auto frame = [&](uint32_t ms) {
            const uint32_t since = ms > *m_recordStart ? ms - *m_recordStart : 0;
            return std::min(size_t(uint64_t(since) * Rate() / 1000), heard.size() / 2);
        };
        int peak = 0;
        for (size_t f = frame(fromMs); f < frame(toMs); ++f) peak = std::max(peak, std::abs(int(heard[2 * f])));
        return peak;
    }

    std::optional<uint32_t> m_recordStart;
};

// Two tracks of 10 s, 8 s of each played.
const std::vector<tools::CdToneTrack> TRACKS = {{750, 441.0, 12000}, {750, 882.0, 12000}};

// When a variable first holds its value, as the scenario passes a point.
struct Marker {
    int var;
    std::optional<uint32_t> at;
    void Look(CScenarioEngine& engine, uint32_t now) {
        if (!at && engine.Vars().Get(var) == 1) at = now;
    }
};

using CdFadeOutTest = MediaTest;

TEST_P(CdFadeOutTest, StepsEveryPassAndATrackPlayedJustAfterItIsHeard) {
    const int gap = GetParam();  // ms from the fade's end to the next track
    UseDisc(TRACKS);
    MakeGame("set_var_count 10\nplay_cd_music 1, 1, 0\nwait 1000\nstop_cd_music 500\nset_var 1, 1\nwait " +
             std::to_string(500 + gap) + "\nplay_cd_music 2, 1, 0\nset_var 2, 1\nwait 100000000\n");
    Marker fade{1, {}}, second{2, {}};
    Run(4000, [&](uint32_t now) {
        fade.Look(Engine(), now);
        second.Look(Engine(), now);
    });
    ASSERT_TRUE(fade.at && second.at);
    // From full level down, every 20 ms quieter than the 20 before: no stairs.
    int last = Peak(*fade.at + 20, *fade.at + 40);
    EXPECT_GT(last, 8000);
    for (uint32_t t = *fade.at + 40; t + 20 <= *fade.at + 480; t += 20) {
        const int peak = Peak(t, t + 20);
        EXPECT_LT(peak, last) << "at " << t - *fade.at << " ms into the fade";
        last = peak;
    }
    EXPECT_GT(Peak(*second.at + 200, *second.at + 400), 8000) << "the next track is heard";
    EXPECT_GT(Peak(*second.at + 1800, *second.at + 2000), 8000) << "and goes on";
}

INSTANTIATE_TEST_SUITE_P(Gaps, CdFadeOutTest, testing::Values(1, 40, 90));

using CdMasterTest = MediaTest;

TEST_P(CdMasterTest, ATrackFadedInSettlesWhereOnePlayedAtOnceDoes) {
    const int fade = GetParam();
    UseDisc(TRACKS);
    MakeGame("set_var_count 10\nset_master_volume 1, 50\nplay_cd_music 1, 1, " + std::to_string(fade) +
             "\nset_var 1, 1\nwait 100000000\n");
    Marker started{1, {}};
    int volume = 0;
    Run(2000, [&](uint32_t now) {
        started.Look(Engine(), now);
        volume = theApp.m_nBgmVolume;
    });
    ASSERT_TRUE(started.at);
    // At half the master, the line carries half the music volume's level.
    const int want = 12000 * (volume * 50 / 100) / 255;
    EXPECT_NEAR(Peak(*started.at + 1000, *started.at + 1500), want, want / 50 + 2) << "the music master applies once";
}

INSTANTIATE_TEST_SUITE_P(Fades, CdMasterTest, testing::Values(0, 500));

TEST_F(MediaTest, ADataTrackIsRefusedAndTheNextAudioTrackPlays) {
    tools::CdToneTrack data{750};
    data.data = true;
    UseDisc({data, TRACKS[1]});
    MakeGame("set_var_count 10\nplay_cd_music 1, 1, 0\nwait 1000\nplay_cd_music 2, 1, 0\nset_var 1, 1\n"
             "wait 100000000\n");
    Marker second{1, {}};
    bool openOnData = false;
    Run(3000, [&](uint32_t now) {
        second.Look(Engine(), now);
        if (now > 100 && now < 900) openOnData = openOnData || theMainWnd->m_pCdAudio->IsOpen();
    });
    ASSERT_TRUE(second.at);
    EXPECT_FALSE(openOnData) << "the drive was closed";
    EXPECT_EQ(Peak(0, *second.at), 0) << "no noise";
    EXPECT_GT(Peak(*second.at + 200, *second.at + 1500), 8000) << "a later track plays";
}

// Within what the encoders lose on a solid colour.
bool Near(uint32_t got, uint32_t want) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 12) return false;
    return true;
}

// Which picture of the test movie the frame shows at the rectangle's middle; -1 none.
int PictureShown(const platform::HeadlessHost& host, int frames) {
    const uint32_t pixel = host.Frame()[size_t(170) * 800 + 260] & 0xFFFFFF;
    for (int i = 0; i < frames; ++i)
        if (Near(pixel, tools::MovieFrameColour(i))) return i;
    return -1;
}

// A 2-second movie, 10 pictures a second, at 100, 50 in 320 x 240.
constexpr char MOVIE_SCRIPT[] = "set_var_count 10\nwait 500\nplay_movie 100, 50, 320, 240, \"OP\"\nset_var 1, 1\n"
                                "wait 100000000\n";

struct MovieWatch {
    std::optional<uint32_t> start, end;
    // Pictures seen against the movie's own time: the largest lag, in pictures.
    int worstLag = 0;
    void Look(uint32_t now, const std::function<uint32_t(uint32_t)>& movieTime, const platform::HeadlessHost& host) {
        const int state = theMainWnd->m_pMovie ? int(theMainWnd->m_pMovie->GetState()) : int(CMoviePlayer::MOVIE_NONE);
        const bool playing = state == CMoviePlayer::MOVIE_PLAYING;
        if (playing && !start) start = now;
        if (!playing && state != CMoviePlayer::MOVIE_PAUSED && start && !end) end = now;
        if (!playing || !start || !theMainWnd->m_bActive) return;
        const int want = std::min(int(movieTime(now - *start) / 100), 19);
        worstLag = std::max(worstLag, std::abs(want - PictureShown(host, 20)));
    }
};

using MovieDeviceTest = MediaTest;

TEST_P(MovieDeviceTest, AMoviePlaysThroughWithOrWithoutASoundDevice) {
    const bool device = GetParam();
    tools::MovieRecipe recipe;
    recipe.frames = 20;
    ASSERT_TRUE(tools::WriteMovie(m_game.Path("OP.AVI"), recipe));
    m_host.Audio().SetFailOpen(!device);
    MakeGame(MOVIE_SCRIPT);
    // Away before the movie (as while the player answered the question about
    // the missing device): the game's clock falls behind the system's.
    Script("100 deactivate\n400 activate\n");
    MovieWatch watch;
    int wentOn = 0;
    Run(4500, [&](uint32_t now) {
        watch.Look(now, [](uint32_t t) { return t; }, m_host);
        wentOn = Engine().Vars().Get(1);
    });
    ASSERT_TRUE(watch.start && watch.end) << m_program.Messages();
    EXPECT_LE(watch.worstLag, 1) << "the pictures follow the clock";
    EXPECT_NEAR(double(*watch.end - *watch.start), 2000, 40) << "and the movie ends on time";
    EXPECT_EQ(wentOn, 1) << "the scenario went on";
    if (device) {
        EXPECT_GT(Peak(*watch.start + 100, *watch.start + 1900), 4000) << "its sound is heard";
    }
}

INSTANTIATE_TEST_SUITE_P(Device, MovieDeviceTest, testing::Values(1, 0));

TEST_F(MediaTest, AMovieKeepsOneClockWhileTheGameIsAway) {
    tools::MovieRecipe recipe;
    recipe.frames = 20;
    ASSERT_TRUE(tools::WriteMovie(m_game.Path("OP.AVI"), recipe));
    MakeGame(MOVIE_SCRIPT);
    // A second away, half a second into the movie.
    Script("1000 deactivate\n2000 activate\n");
    MovieWatch watch;
    Run(5500, [&](uint32_t now) {
        watch.Look(now, [&](uint32_t t) { return *watch.start + t >= 2000 ? t - 1000 : t; }, m_host);
    });
    ASSERT_TRUE(watch.start && watch.end);
    EXPECT_LE(watch.worstLag, 1) << "the pictures do not lag the sound";
    EXPECT_NEAR(double(*watch.end - *watch.start), 3000, 40) << "the movie ends 2 s of its own time and 1 s away later";
    EXPECT_EQ(Peak(1050, 1950), 0) << "silent while away";
    EXPECT_GT(Peak(*watch.end - 250, *watch.end - 60), 4000) << "its last pictures come with their sound";
}

TEST_F(MediaTest, AMoviesStreamedSoundIsRecordedAlikeOnEveryRunOfTheProgram) {
    tools::MovieRecipe recipe;
    recipe.frames = 60;  // 6 s: more than the sound buffer holds
    ASSERT_TRUE(tools::WriteMovie(m_game.Path("OP.AVI"), recipe));
    MakeGame("wait 200\nplay_movie 0, 0, 160, 120, \"OP\"\nwait 100000000\n");
    m_game.AddFile("input.txt", std::string_view("1500 deactivate\n2300 activate\n"));
    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto program = platform::Process::Start(
            TM_PROGRAM, {"tessaramune", "--headless", "--input", m_game.Path("input.txt"), "--run-for", "8000",
                         "--sound-out", m_game.Path("sound.wav"), m_game.Dir()});
        ASSERT_TRUE(program);
        ASSERT_EQ(program->Wait(), 0);
        const std::vector<uint8_t> wav = m_game.ReadFile("sound.wav");
        ASSERT_GT(wav.size(), 44u + 4 * 44100 * 7);
        // The tone 6 s into the run: the movie's fifth second, long after its first fill.
        int peak = 0;
        for (size_t f = 44100 * 6; f < 44100 * 6 + 4410; ++f)
            peak = std::max(peak, std::abs(int(int16_t(uint16_t(wav[44 + 4 * f] | wav[45 + 4 * f] << 8)))));
        EXPECT_GT(peak, 1000);
        if (run == 0) first = wav;
        else EXPECT_TRUE(wav == first) << "the second run recorded other samples";
    }
}

}  // namespace
