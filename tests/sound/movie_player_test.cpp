#include "sound/movie_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/headless_host.h"
#include "sound/volume_table.h"
#include "tools/movies/movie_writer.h"
#include "tools/testgame/temp_game.h"

namespace {

using tools::MovieRecipe;

class MoviePlayerTest : public testing::Test {
protected:
    MoviePlayerTest() {
        m_host.CreateWindow("movie", false, 0, 0);
        m_host.Audio().Open(44100);
        m_host.CatchUpSound();
    }

    std::string Make(const std::string& name, const MovieRecipe& recipe) {
        const std::string path = m_game.Path(name);
        EXPECT_TRUE(tools::WriteMovie(path, recipe)) << name;
        return path;
    }

    // Moves the virtual clock to `ms` after `start` and runs one pass of the player.
    void PassAt(CMoviePlayer& movie, uint32_t start, uint32_t ms) {
        m_host.Clock().Set(start + ms);
        m_host.CatchUpSound();
        movie.Update();
    }

    // The frame is one row-major array, 800 pixels to a row; the mask drops the top byte so that
    // just the colour is compared.
    uint32_t Pixel(int x, int y) const { return m_host.Frame()[size_t(y) * 800 + size_t(x)] & 0xFFFFFF; }

    tools::TempGame m_game;
    platform::HeadlessHost m_host;
};

// Within what the encoders lose on a solid colour.
bool Near(uint32_t got, uint32_t want) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 12) return false;
    return true;
}

TEST_F(MoviePlayerTest, ShowsThePictureTheClockHasReachedInTheMovieRectangle) {
    struct Case {
        tools::MovieVideo video;
        tools::MovieSound sound;
        const char* name;
        uint32_t endMs;  // ADPCM fills its last block with silence
    };
    const Case cases[] = {
        {tools::MovieVideo::Mjpeg, tools::MovieSound::Pcm, "OP.AVI", 1000},
        {tools::MovieVideo::Mpeg4, tools::MovieSound::ImaAdpcm, "ed.avi", 1100},
        {tools::MovieVideo::Mpeg4, tools::MovieSound::None, "mute.avi", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovieRecipe recipe;
        recipe.video = c.video;
        recipe.sound = c.sound;
        CMoviePlayer movie(&m_host, &m_host.Audio());
        movie.SetRect(100, 50, 320, 240);
        ASSERT_TRUE(movie.Open(Make(c.name, recipe)));
        const uint32_t start = platform::NowMs();
        ASSERT_TRUE(movie.Play());
        // 10 pictures a second: picture i from 100 i ms.
        for (uint32_t ms : {0u, 99u, 100u, 450u, 999u}) {
            SCOPED_TRACE(ms);
            PassAt(movie, start, ms);
            const uint32_t want = tools::MovieFrameColour(int(ms / 100));
            EXPECT_TRUE(Near(Pixel(260, 170), want)) << std::hex << Pixel(260, 170) << " want " << want;
            EXPECT_TRUE(Near(Pixel(100, 50), want));
            EXPECT_TRUE(Near(Pixel(419, 289), want));
            EXPECT_EQ(Pixel(99, 50), 0u) << "outside the rectangle";
            EXPECT_EQ(Pixel(420, 289), 0u);
            EXPECT_EQ(movie.PumpEvents(), CMoviePlayer::MOVIE_EVENT_NONE);
        }
        PassAt(movie, start, c.endMs);
        EXPECT_EQ(movie.PumpEvents(), CMoviePlayer::MOVIE_EVENT_COMPLETE);
        EXPECT_TRUE(Near(Pixel(260, 170), tools::MovieFrameColour(9))) << "the last picture stays";
        EXPECT_TRUE(movie.Stop());
        EXPECT_EQ(movie.GetState(), CMoviePlayer::MOVIE_STOPPED);
        EXPECT_EQ(movie.PumpEvents(), CMoviePlayer::MOVIE_EVENT_NONE);
        m_host.Clock().Advance(100);
    }
}

TEST_F(MoviePlayerTest, ARectangleReachingOutOfTheWindowShowsItsPartInside) {
    struct Case {
        int x, y, w, h;
        int insideX, insideY, outsideX, outsideY;
    };
    // The first rectangle is cut at the right and bottom, the second at the left and top: from x
    // -100 with width 300 it ends at x 199, so 200 is the first column outside. The third fills
    // the window and has no outside pixel, which -1 marks.
    const Case cases[] = {
        {700, 500, 320, 240, 799, 599, 699, 599},
        {-100, -50, 300, 200, 0, 0, 200, 0},
        {0, 0, 800, 600, 799, 0, -1, -1},
    };
    const std::string path = Make("cut.avi", MovieRecipe{});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        // Clears what the previous case left in the window, since the outside pixel is expected to
        // be black.
        const std::vector<uint32_t> black(800 * 600, 0);
        m_host.Present(black.data(), {0, 0, 800, 600});
        // No mixer is given here, so the movie has to run on the clock without a sound output.
        CMoviePlayer movie(&m_host, nullptr);
        movie.SetRect(c.x, c.y, c.w, c.h);
        ASSERT_TRUE(movie.Open(path));
        const uint32_t start = platform::NowMs();
        ASSERT_TRUE(movie.Play());
        PassAt(movie, start, 310);
        EXPECT_TRUE(Near(Pixel(c.insideX, c.insideY), tools::MovieFrameColour(3)));
        if (c.outsideX >= 0) {
            EXPECT_EQ(Pixel(c.outsideX, c.outsideY), 0u);
        }
    }
}

TEST_F(MoviePlayerTest, SoundIsHeardAtTheMovieVolume) {
    MovieRecipe recipe;
    recipe.amplitude = 10000;
    const std::string path = Make("tone.avi", recipe);
    const int32_t table[] = {VOLUME_TABLE[255], VOLUME_TABLE[127], VOLUME_TABLE[0]};
    for (int volume : {255, 127, 0}) {
        SCOPED_TRACE(volume);
        m_host.SetRecordSound(true);
        CMoviePlayer movie(&m_host, &m_host.Audio());
        movie.SetVolume(uint8_t(volume));
        ASSERT_TRUE(movie.Open(path));
        const uint32_t start = platform::NowMs();
        const size_t before = m_host.RecordedSound().size();
        ASSERT_TRUE(movie.Play());
        PassAt(movie, start, 800);
        const std::vector<int16_t>& heard = m_host.RecordedSound();
        // The middle of what was heard: a tone of the recipe's amplitude, scaled by the volume.
        double sum = 0;
        size_t n = 0;
        for (size_t i = before + 2 * 8820; i + 1 < before + 2 * 30000 && i + 1 < heard.size(); i += 2, ++n)
            sum += double(heard[i]) * heard[i];
        ASSERT_GT(n, 10000u);
        const int32_t db = volume == 255 ? table[0] : volume == 127 ? table[1] : table[2];
        const double want = db <= -10000 ? 0.0 : recipe.amplitude / std::sqrt(2.0) * std::pow(10.0, db / 2000.0);
        EXPECT_NEAR(std::sqrt(sum / double(n)), want, want * 0.05 + 1.0);
        movie.Stop();
        m_host.SetRecordSound(false);
    }
}

TEST_F(MoviePlayerTest, ALongMoviesSoundIsStreamedAndAlikeHoweverTheOutputIsStepped) {
    MovieRecipe recipe;
    recipe.width = 32;
    recipe.height = 24;
    recipe.fps = 2;
    recipe.frames = 24;  // 12 s
    const std::string path = Make("long.avi", recipe);
    // Two runs, the output caught up at other times each, as passes come when they come.
    const uint32_t steps[2][3] = {{17, 17, 17}, {3, 250, 40}};
    std::vector<int16_t> first;
    m_host.SetRecordSound(true);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        CMoviePlayer movie(&m_host, &m_host.Audio());
        ASSERT_TRUE(movie.Open(path));
        m_host.CatchUpSound();
        const size_t before = m_host.RecordedSound().size();
        const uint32_t start = platform::NowMs();
        ASSERT_TRUE(movie.Play());
        EXPECT_LE(movie.SoundBufferBytes(), size_t(4 * 44100 * 2)) << "a few seconds held, not the whole movie";
        uint32_t ms = 0;
        for (int i = 0; movie.PumpEvents() != CMoviePlayer::MOVIE_EVENT_COMPLETE && ms < 20000; ++i) {
            ms += steps[run][i % 3];
            PassAt(movie, start, ms);
        }
        EXPECT_NEAR(double(ms), 12000, 260) << "the end comes with the sound's";
        const std::vector<int16_t>& heard = m_host.RecordedSound();
        ASSERT_GE(heard.size(), before + 2 * 44100 * 12);
        // The tone all through, refill after refill, at the movie volume (127 unless set).
        const double want = recipe.amplitude * std::pow(10.0, VOLUME_TABLE[127] / 2000.0);
        for (int second = 0; second < 12; ++second) {
            int peak = 0;
            for (size_t f = 44100 * size_t(second) + 1000; f < 44100 * size_t(second) + 30000; ++f)
                peak = std::max(peak, std::abs(int(heard[before + 2 * f])));
            EXPECT_NEAR(peak, want, want * 0.05) << "second " << second;
        }
        const std::vector<int16_t> played(heard.begin() + std::ptrdiff_t(before),
                                          heard.begin() + std::ptrdiff_t(before + 2 * 44100 * 12));
        if (run == 0) first = played;
        else EXPECT_TRUE(played == first) << "the second run heard other samples";
        movie.Stop();
    }
    m_host.SetRecordSound(false);
}

TEST_F(MoviePlayerTest, PauseHoldsThePictureAndTheEndUntilResumed) {
    CMoviePlayer movie(&m_host, &m_host.Audio());
    EXPECT_FALSE(movie.Pause()) << "nothing plays";
    EXPECT_FALSE(movie.Resume());
    ASSERT_TRUE(movie.Open(Make("p.avi", MovieRecipe{})));
    uint32_t start = platform::NowMs();
    ASSERT_TRUE(movie.Play());
    PassAt(movie, start, 250);
    ASSERT_TRUE(movie.Pause());
    EXPECT_FALSE(movie.Pause());
    PassAt(movie, start, 5000);
    EXPECT_TRUE(Near(Pixel(400, 300), tools::MovieFrameColour(2)));
    EXPECT_EQ(movie.PumpEvents(), CMoviePlayer::MOVIE_EVENT_NONE);
    ASSERT_TRUE(movie.Resume());
    start = platform::NowMs() - 250;
    PassAt(movie, start, 320);
    EXPECT_TRUE(Near(Pixel(400, 300), tools::MovieFrameColour(3)));
    PassAt(movie, start, 1000);
    EXPECT_EQ(movie.PumpEvents(), CMoviePlayer::MOVIE_EVENT_COMPLETE);

    // Playing what plays stops it, and it must be opened again.
    EXPECT_FALSE(movie.Play());
    EXPECT_EQ(movie.GetState(), CMoviePlayer::MOVIE_STOPPED);
    EXPECT_FALSE(movie.Play());
}

TEST_F(MoviePlayerTest, AFileThatIsNoMovieDoesNotOpen) {
    const std::string good = Make("good.avi", MovieRecipe{});
    const std::vector<uint8_t> bytes = m_game.ReadFile("good.avi");
    m_game.AddFile("cut.avi", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 300));
    m_game.AddFile("text.avi", std::string_view("not a movie at all"));
    m_game.AddFile("empty.avi", std::vector<uint8_t>{});
    for (const char* name : {"cut.avi", "text.avi", "empty.avi", "missing.avi"}) {
        SCOPED_TRACE(name);
        CMoviePlayer movie(&m_host, &m_host.Audio());
        EXPECT_FALSE(movie.Open(m_game.Path(name)));
        EXPECT_EQ(movie.GetState(), CMoviePlayer::MOVIE_NONE);
        EXPECT_FALSE(movie.Play());
        EXPECT_EQ(movie.PumpEvents(), CMoviePlayer::MOVIE_EVENT_NONE);
    }
}

}  // namespace
