#include <cstdlib>

#include "app/main_wnd.h"
#include "sound/cd_audio.h"
#include "tests/scenario_sound/sound_scenario_fixture.h"
#include "tools/cd/cd_image_writer.h"

namespace {

// Two tracks of 4 s: each plays 2 s, to 2 s before its end.
const std::vector<tools::CdToneTrack> TRACKS = {{300, 441.0, 12000}, {300, 882.0, 12000}};

class CdCommandsTest : public SoundScenarioTest {
protected:
    void SetUp() override {
        SoundScenarioTest::SetUp();
        // The program's fixture gives the variable back as it was.
        setenv("TESSARAMUNE_CD", tools::WriteCdImage(m_game.Dir(), "disc", TRACKS).c_str(), 1);
    }
    CCdAudio& Cd() { return *theMainWnd->m_pCdAudio; }
};

TEST_F(CdCommandsTest, TheCdMusicCommandsPlayReportAndStopTheTrack) {
    struct Case {
        const char* stop;  // the command after 500 ms of music
        uint32_t closedBy; // ms after it when the drive is closed
    };
    const Case cases[] = {{"stop_cd_music 0", 1}, {"stop_cd_music 300", 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop);
        ASSERT_TRUE(Start(std::string("set_var_count 10\nplay_cd_music 2, 1, 0\nwait 500\nget_music_pos 1, 3\n") +
                          c.stop + "\nwait 100000000\n"));
        Run(2);
        EXPECT_EQ(Engine().GetMusicDevice(), BGM_CD);
        ASSERT_TRUE(Cd().IsOpen());
        EXPECT_GT(Listen(4410), 1000) << "track 2 is heard";
        Run(510);
        // The 100 ms listened to above played on beside the 500 the scenario waited.
        EXPECT_NEAR(Engine().Vars().Get(3), 600, 20) << "the position counts from the track's start";
        for (uint32_t ms = 0; ms < c.closedBy && Cd().IsOpen(); ++ms) Run(1);
        EXPECT_FALSE(Cd().IsOpen());
        Run(2);
        EXPECT_EQ(Listen(4410), 0);
        EXPECT_TRUE(m_host.MessageLog().empty()) << m_program.Messages();
        EndWindow();
    }
}

TEST_F(CdCommandsTest, AFadeInStartsTheCdLineAtSilence) {
    ASSERT_TRUE(Start("play_cd_music 1, 0, 1000\nwait 100000000\n"));
    Run(2);
    ASSERT_TRUE(Cd().IsFading());
    const int early = Listen(2205);
    Run(600);
    const int later = Listen(2205);
    EXPECT_LT(early, later / 4) << "the line rises from silence";
    EXPECT_GT(later, 1000);
}

TEST_F(CdCommandsTest, WithoutADriveTheCdCommandsPlayNothingAndSayNothing) {
    setenv("TESSARAMUNE_CD", "none", 1);
    ASSERT_TRUE(Start("set_var_count 10\nset_var 3, 9\nplay_cd_music 1, 1, 0\nwait 100\nget_music_pos 1, 3\n"
                      "stop_cd_music 200\nwait 100000000\n"));
    Run(200);
    EXPECT_EQ(Engine().GetMusicDevice(), BGM_CD);
    EXPECT_FALSE(Cd().IsOpen());
    EXPECT_EQ(Engine().Vars().Get(3), 0);
    EXPECT_EQ(Listen(4410), 0);
    EXPECT_TRUE(m_host.MessageLog().empty()) << m_program.Messages();
}

}  // namespace
