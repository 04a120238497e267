#include "sound/cd_audio.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_device.h"
#include "sound/mixer.h"
#include "tools/cd/cd_image_writer.h"
#include "tools/testgame/temp_game.h"

namespace {

using Tone = tools::CdToneTrack;

// Track 1: 4 s, track 2: 3 s, track 3: 1 s 30 frames (shorter than 2 s: played whole).
const std::vector<Tone> TRACKS = {{300, 441.0, 6000}, {225, 882.0, 9000}, {105, 1323.0, 12000}};
// A CD holds 75 sectors a second, and 44100 / 75 = 588 frames.
constexpr size_t SECTOR_FRAMES = 588;

size_t PlayedFrames(int track) {
    const uint32_t sectors = TRACKS[size_t(track - 1)].sectors;
    // The last 150 sectors, 2 s, are left out: track 1 plays 300 - 150 = 150 sectors, or 88200
    // frames. Track 3 has only 105 and plays whole, 61740 frames.
    return size_t(sectors >= 150 ? sectors - 150 : sectors) * SECTOR_FRAMES;
}

class CdAudioTest : public testing::Test {
protected:
    CdAudioTest() {
        m_out.Open(44100);
        m_cue = tools::WriteCdImage(m_game.Dir(), "disc", TRACKS);
    }

    // The owner's callback only counts, so a test can see whether and how often a fade-out
    // reported its end. Another CMixer can be passed in and must outlive the returned object.
    std::unique_ptr<CCdAudio> MakeCd(const std::string& drive, CMixer* mixer = nullptr) {
        return std::make_unique<CCdAudio>(mixer ? mixer : &m_mixer, &m_out.Mixer(), drive, 2, 17,
                                          [this] { ++m_fadeDone; });
    }

    // Steps the output and checks every left and right sample against the
    // track's tone from frame `from`; frames past `until` must be silent.
    void ExpectHeard(int track, size_t from, size_t frames, size_t until = SIZE_MAX) {
        // Stepping moves the output on, so successive calls check successive stretches of sound.
        // An `until` of 0 demands silence throughout.
        const std::vector<int16_t> got = m_out.Step(frames);
        for (size_t i = 0; i < frames; ++i) {
            const size_t f = from + i;
            const int16_t want = f < until ? tools::CdToneSample(TRACKS[size_t(track - 1)], f) : 0;
            // The right channel carries the left one negated, so swapped or merged channels are
            // caught as well.
            if (got[2 * i] != want || got[2 * i + 1] != int16_t(-want)) {
                ADD_FAILURE() << "track " << track << " frame " << f << ": got " << got[2 * i] << "/"
                              << got[2 * i + 1] << ", want " << want;
                // One failure is enough; going on would report each later frame too.
                return;
            }
        }
    }

    tools::TempGame m_game;
    std::string m_cue;
    platform::ManualAudioDevice m_out;
    uint8_t m_master = 100;
    // Takes the address of m_master and the mixer of m_out, so it has to be declared after both.
    CMixer m_mixer{&m_out.Mixer(), &m_master};
    int m_fadeDone = 0;
};

TEST(CdTrackEnd, StopsTwoSecondsBeforeTheEndBorrowingAMinute) {
    struct Case {
        CCdAudio::TrackTime length, want;
    };
    const Case cases[] = {
        {{3, 1, 20}, {2, 59, 20}},
        {{3, 0, 10}, {2, 58, 10}},
        {{0, 1, 30}, {0, 1, 30}},  // shorter than 2 s: to its end
        {{0, 2, 0}, {0, 0, 0}},
        {{12, 45, 74}, {12, 43, 74}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length.minutes << ":" << c.length.seconds << ":" << c.length.frames);
        const CCdAudio::TrackTime end = CCdAudio::TrackEnd(c.length);
        EXPECT_EQ(end.minutes, c.want.minutes);
        EXPECT_EQ(end.seconds, c.want.seconds);
        EXPECT_EQ(end.frames, c.want.frames);
    }
}

TEST_F(CdAudioTest, PlaysTheTrackRangeThenClosesOrLoops) {
    ASSERT_FALSE(m_cue.empty());
    struct Case {
        int track;
        bool loop;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(testing::Message() << "track " << c.track << (c.loop ? " looping" : ""));
        auto cd = MakeCd(m_cue);
        cd->SetTrack(c.track, c.loop);
        cd->Play();
        ASSERT_TRUE(cd->IsOpen());
        const size_t played = PlayedFrames(c.track);
        // The track's own samples up to its range's end, silence after it.
        ExpectHeard(c.track, 0, played + 4000, played);
        // The drive learns of the end here: a looping track starts again from frame 0, any other
        // is closed.
        cd->PollNotify();
        EXPECT_EQ(cd->IsOpen(), c.loop);
        if (c.loop) ExpectHeard(c.track, 0, 30000);
        else ExpectHeard(c.track, played, 2000, 0);
    }
}

TEST_F(CdAudioTest, PauseAndResumeContinueWhereTheyStood) {
    auto cd = MakeCd(m_cue);
    cd->SetTrack(1, false);
    cd->Play();
    ExpectHeard(1, 0, 30000);
    cd->Pause(true);
    EXPECT_FALSE(cd->IsOpen());
    ExpectHeard(1, 0, 5000, 0);
    // This poll must not close or restart the drive, or the resume below could not go on from
    // frame 30000.
    cd->PollNotify();  // a paused track has not ended
    cd->Pause(false);
    EXPECT_TRUE(cd->IsOpen());
    ExpectHeard(1, 30000, PlayedFrames(1) - 30000 + 1000, PlayedFrames(1));

    // A drive that stands on another track than the set one starts the set track.
    cd->SetTrack(2, false);
    cd->Play();
    ExpectHeard(2, 0, 1000);
    cd->Pause(true);
    cd->SetTrack(3, false);
    cd->Pause(false);
    ExpectHeard(3, 0, 20000);
}

TEST_F(CdAudioTest, PositionCountsFromTheTrackStart) {
    auto cd = MakeCd(m_cue);
    cd->SetTrack(1, false);
    cd->Play();
    // Filled with 9 so that a value the call fails to write is noticed.
    uint32_t out[4] = {9, 9, 9, 9};
    ASSERT_TRUE(cd->GetPosition(0, out));
    EXPECT_EQ(out[0], 0u);
    m_out.Step(44100 + 22050);
    ASSERT_TRUE(cd->GetPosition(0, out));
    // 66150 frames at 44100 a second are 1500 ms.
    EXPECT_EQ(out[0], 1500u);
    ASSERT_TRUE(cd->GetPosition(2, out));
    // Format 2 gives track, minute, second and sector: 66150 / 588 = 112.5 sectors, which is 1 s
    // and 37 sectors into track 1.
    EXPECT_EQ(std::vector<uint32_t>(out, out + 4), (std::vector<uint32_t>{1, 0, 1, 37}));
    // On the disc: the 2-second lead-in, then 112.5 sectors of track 1.
    ASSERT_TRUE(cd->GetPosition(1, out));
    const uint32_t sector = 150 + 112;
    // Format 1 counts from the start of the disc: sector 262 is minute 0, second 3, sector 37.
    EXPECT_EQ(std::vector<uint32_t>(out, out + 4), (std::vector<uint32_t>{sector / 4500, sector / 75 % 60, sector % 75, 0}));
    // At the range's end it stands there.
    m_out.Step(PlayedFrames(1));
    ASSERT_TRUE(cd->GetPosition(0, out));
    // Only 88200 of the track's frames are played, hence 2000 ms, however much further the output
    // is stepped.
    EXPECT_EQ(out[0], 2000u);
    cd->PollNotify();
    EXPECT_FALSE(cd->GetPosition(0, out)) << "a track that does not loop closes the drive at its end";
}

TEST_F(CdAudioTest, WithoutADriveNothingPlaysAndNothingIsOpen) {
    for (const std::string& drive : {std::string("none"), m_game.Dir() + "/missing.cue"}) {
        SCOPED_TRACE(drive);
        auto cd = MakeCd(drive);
        cd->SetTrack(1, true);
        cd->Play();
        EXPECT_FALSE(cd->IsOpen());
        uint32_t out[4] = {7, 7, 7, 7};
        EXPECT_FALSE(cd->GetPosition(0, out));
        // The call fails but still overwrites the 7 with 0, so a caller that ignores the result
        // reads position 0.
        EXPECT_EQ(out[0], 0u);
        EXPECT_FALSE(cd->FadeOut(100));
        cd->Pause(true);
        cd->Pause(false);  // the failed play forgot the track
        EXPECT_FALSE(cd->IsOpen());
        ExpectHeard(1, 0, 2000, 0);
    }
    auto cd = MakeCd(m_cue);
    cd->SetTrack(9, false);  // not on the disc
    cd->Play();
    EXPECT_FALSE(cd->IsOpen());
}

TEST_F(CdAudioTest, FadesStepTheCdLineAndAFinishedFadeOutTellsTheOwner) {
    // The music master scales each step once, as it scales the level the fade starts from or reaches.
    for (const uint8_t master : {uint8_t(100), uint8_t(50)}) {
        SCOPED_TRACE(int(master));
        m_master = master;
        m_fadeDone = 0;
        auto cd = MakeCd(m_cue);
        m_mixer.SetVolume(MIXER_CD, 255);  // the music volume, as the CD commands set it first
        EXPECT_TRUE(cd->FadeIn(1000));     // set up before playing
        m_mixer.SetVolume(MIXER_CD, 0);
        cd->SetTrack(1, true);
        cd->Play();
        EXPECT_FALSE(cd->FadeIn(1000)) << "a fade-in is refused while the CD plays";
        struct Step {
            uint32_t now;
            int level;  // at a master of 100
        };
        auto expectLevel = [&](int want) { EXPECT_NEAR(m_mixer.GetLevel(MIXER_CD), want * master / 100, 1); };
        for (const Step s : {Step{5000, 0}, Step{5250, 63}, Step{5500, 127}, Step{6000, 255}, Step{6100, 255}}) {
            SCOPED_TRACE(s.now);
            cd->UpdateFade(s.now);
            expectLevel(s.level);
        }
        EXPECT_FALSE(cd->IsFading());
        EXPECT_EQ(m_fadeDone, 0);

        ASSERT_TRUE(cd->FadeOut(400));
        for (const Step s : {Step{100, 255}, Step{200, 191}, Step{400, 63}, Step{600, 0}}) {
            SCOPED_TRACE(s.now);
            cd->UpdateFade(s.now);
            expectLevel(s.level);
        }
        EXPECT_TRUE(cd->IsFading());
        cd->UpdateFade(617);
        EXPECT_EQ(m_fadeDone, 1);
        EXPECT_FALSE(cd->IsFading());
        EXPECT_TRUE(cd->IsOpen()) << "the owner stops the CD when told";
        cd->OnFadeDone();
        EXPECT_FALSE(cd->IsOpen());
    }
}

TEST_F(CdAudioTest, WithoutACdLineAFadeOutStopsAtOnce) {
    // Made without an output mixer, so there is no CD line to fade. Declared before the CD object,
    // which points to it and is destroyed first.
    CMixer none(nullptr, &m_master);
    auto cd = MakeCd(m_cue, &none);
    EXPECT_TRUE(cd->FadeIn(500));
    cd->SetTrack(1, false);
    cd->Play();
    ASSERT_TRUE(cd->IsOpen());
    // With no level to lower, the call still succeeds, but it closes the drive at once instead of
    // waiting 500 ms.
    EXPECT_TRUE(cd->FadeOut(500));
    EXPECT_FALSE(cd->IsOpen());
    EXPECT_FALSE(cd->IsFading());
    ExpectHeard(1, 0, 1000, 0);
}

}  // namespace
