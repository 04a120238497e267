/*
 * Checks the background music player by comparing its mixed output, sample by sample, with samples
 * worked out from the same track data. The fixture holds the tracks in memory, a clock the test
 * sets by hand and an output device that advances only when Run steps it, so fades and loop seams
 * fall on exact times and frames. A test fills the file map, calls OpenTrack to prepare a track on
 * the idle deck, then Play to make that deck current, and moves the clock before StepFade. The
 * last test gives up this control and runs the player against a device that mixes on its own
 * thread.
 */
#include "sound/bgm_stream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cmath>
#include <map>

#include "platform/audio/audio_device.h"
#include "sound/ogg_mem_decoder.h"
#include "sound/volume_table.h"
#include "tools/sounds/ogg_writer.h"
#include "tools/sounds/wave_builder.h"

namespace {

// Attenuation is in hundredths of a decibel: -2000 gives 10^-1 = 0.1, and -600 gives about 0.501.
// From -10000 down the result is exactly 0, since the power alone would leave a tiny gain.
double Gain(int32_t att) { return att <= -10000 ? 0.0 : std::pow(10.0, att / 2000.0); }

// The player is declared after the output, the files and the clock, so it is destroyed before
// them; it holds the output's mixer, and its callbacks read the other two.
struct BgmFixture : testing::Test {
    platform::ManualAudioDevice output;
    std::map<std::string, std::vector<uint8_t>> files;
    // Starts at 5000 rather than 0, so a fade must measure from the moment it began; the tests
    // write their times as 5000 plus an offset.
    std::atomic<uint32_t> clock{5000};
    CBgmStream bgm;
    int closes = 0;

    // A failed ASSERT leaves just this function, not the test that called it. Call it once, before
    // opening a track.
    void Create(uint32_t rate) {
        ASSERT_TRUE(output.Open(rate));
        auto open = [this](BgmSegmentRecord& intro, BgmSegmentRecord& loop) {
            for (BgmSegmentRecord* r : {&intro, &loop}) {
                // An intro is optional, so an empty name is skipped here. An empty loop name also
                // gets past this line but is refused by the return value below.
                if (r->name.empty()) continue;
                auto it = files.find(r->name);
                // Refusing an unknown name is what makes OpenTrack fail for a missing file.
                if (it == files.end()) return false;
                r->handle = MakeMemoryStream(it->second.data(), uint32_t(it->second.size()));
                r->start = 0;
                r->end = it->second.size();
            }
            return !loop.name.empty();
        };
        auto close = [this](std::unique_ptr<CFileStream>& a, std::unique_ptr<CFileStream>& b) {
            // Counts close calls, so a test can tell that a deck was released and not merely
            // silenced.
            ++closes;
            a.reset();
            b.reset();
        };
        ASSERT_TRUE(bgm.Create(&output.Mixer(), 44100, 2, 16, open, close, true, [this] { return clock.load(); }));
        // 0 is full volume, so without a fade the output must equal the track's samples exactly.
        bgm.SetMasterVolume(0);
    }

    // One step of many quarters: the output settles each refill before it mixes on.
    std::vector<int16_t> Run(size_t frames) { return output.Step(frames); }
};

std::vector<int16_t> Ramp(size_t frames, uint16_t channels) {
    std::vector<int16_t> s(frames * channels);
    // The value climbs by one each frame and repeats after 60000 frames, so a lost, doubled or
    // shifted frame shows up at once. The range is -30000 to 29999, plus the channel number, which
    // fits 16 bits for mono and stereo.
    for (size_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c) s[i * channels + c] = int16_t(int(i % 60000) - 30000 + c);
    return s;
}

std::vector<uint8_t> PcmTrack(uint32_t rate, uint16_t channels, const std::vector<int16_t>& samples) {
    return sounds::MakePcmWave(channels, rate, 16, sounds::Pcm16Bytes(samples));
}

// Vorbis is lossy, so the tone handed to the encoder cannot serve as the expected output. Decoding
// the same bytes in one go gives the samples the streamed playback has to match.
std::vector<int16_t> DecodeOgg(const std::vector<uint8_t>& ogg) {
    COggMemDecoder dec;
    EXPECT_TRUE(dec.Open(ogg.data(), ogg.size()));
    std::vector<uint8_t> pcm(dec.GetPcmSize());
    dec.DecodeAll(pcm.data(), pcm.size());
    std::vector<int16_t> s(pcm.size() / 2);
    // Joins two bytes, low one first, and the cast restores the sign: 0x00 then 0x80 becomes
    // 0x8000, which is -32768.
    for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t(pcm[2 * i] | pcm[2 * i + 1] << 8);
    return s;
}

TEST_F(BgmFixture, ShortPcmLoopWrapsSeamlesslyAcrossManyRefills) {
    Create(22050);
    // 0.7 s: shorter than one refill, so a refill wraps several times.
    const size_t loopFrames = 15435;
    const auto loop = Ramp(loopFrames, 1);
    files["LOOP.wav"] = PcmTrack(22050, 1, loop);
    ASSERT_TRUE(bgm.OpenTrack("", "LOOP.wav"));
    bgm.Play(0, true);
    // 20 s are 441000 frames, a little over 28 passes of the 15435-frame loop, so many seams are
    // compared.
    const size_t total = 22050 * 20;
    auto out = Run(total);
    for (size_t i = 0; i < total; ++i) {
        ASSERT_EQ(out[2 * i], loop[i % loopFrames]) << i;
        // The track is mono, so the same sample must come out on the right as on the left.
        ASSERT_EQ(out[2 * i + 1], loop[i % loopFrames]) << i;
    }
    EXPECT_TRUE(bgm.IsPlaying());
}

TEST_F(BgmFixture, IntroThenLoopAndOggLoopSeam) {
    Create(44100);
    auto introTone = sounds::Sine(44100, 2, 30000, 300, 0.4);
    auto loopTone = sounds::Sine(44100, 2, 70000, 500, 0.4);
    files["INTRO.ogg"] = sounds::EncodeOggVorbis(introTone, 2, 44100, 0.4f);
    files["LOOP.ogg"] = sounds::EncodeOggVorbis(loopTone, 2, 44100, 0.4f);
    const auto intro = DecodeOgg(files["INTRO.ogg"]);
    const auto loop = DecodeOgg(files["LOOP.ogg"]);
    ASSERT_TRUE(bgm.OpenTrack("INTRO.ogg", "LOOP.ogg"));
    bgm.Play(0, true);
    const size_t total = 44100 * 16;
    auto out = Run(total);
    const size_t introFrames = intro.size() / 2, loopFrames = loop.size() / 2;
    for (size_t i = 0; i < total; ++i) {
        // The intro is heard once; after it the position is counted from the intro's end and
        // wrapped at the loop's length. With an intro of 30000 frames and a loop of 70000, frame
        // 100000 is loop frame 0 again.
        const int16_t* want = i < introFrames ? &intro[2 * i] : &loop[2 * ((i - introFrames) % loopFrames)];
        ASSERT_EQ(out[2 * i], want[0]) << i;
        ASSERT_EQ(out[2 * i + 1], want[1]) << i;
    }
}

TEST_F(BgmFixture, TrackThatDoesNotLoopPlaysToItsLastSampleAndStops) {
    Create(22050);
    const auto samples = Ramp(22050 * 5 + 123, 2);
    files["ONCE.wav"] = PcmTrack(22050, 2, samples);
    ASSERT_TRUE(bgm.OpenTrack("", "ONCE.wav"));
    bgm.Play(0, false);
    // The track has 110373 frames, about 5 s, and 13 s are run, so the silence after the last
    // sample is checked over several further seconds.
    auto out = Run(22050 * 13);
    const size_t frames = samples.size() / 2;
    for (size_t i = 0; i < frames; ++i) ASSERT_EQ(out[2 * i], samples[2 * i]) << i;
    for (size_t i = frames; i < out.size() / 2; ++i) ASSERT_EQ(out[2 * i], 0) << i;
    EXPECT_FALSE(bgm.IsPlaying());
}

TEST_F(BgmFixture, CrossFadeMovesFromOneDeckToTheOther) {
    Create(44100);
    const int16_t level = 10000;
    // One track sounds only on the left and the other only on the right, so a single output frame
    // shows the level of both decks apart.
    std::vector<int16_t> left(44100 * 2 * 2, 0), right(44100 * 2 * 2, 0);
    for (size_t i = 0; i < left.size(); i += 2) {
        left[i] = level;
        right[i + 1] = level;
    }
    files["LEFT.wav"] = PcmTrack(44100, 2, left);
    files["RIGHT.wav"] = PcmTrack(44100, 2, right);
    ASSERT_TRUE(bgm.OpenTrack("", "LEFT.wav"));
    bgm.Play(0, true);
    Run(4410);
    // Has to be read before the next Play, which makes the other deck the current one.
    const int oldDeck = bgm.GetCurrentDeck();
    ASSERT_TRUE(bgm.OpenTrack("", "RIGHT.wav"));
    bgm.Play(1000, true);
    const int newDeck = bgm.GetCurrentDeck();
    ASSERT_NE(oldDeck, newDeck);
    // 980: inside the last 40 ms step, both decks are still on the curve.
    for (uint32_t at : {0u, 250u, 500u, 900u, 980u}) {
        SCOPED_TRACE(at);
        clock = 5000 + at;
        bgm.StepFade();
        // Both follow the curve: the new deck up from silence, the old one down from 0 dB.
        const int32_t up = (FADE_CURVE[at * 499 / 1000] + 10000) * 10000 / 10000 - 10000;
        // The old deck reads the same curve backwards. At 250 ms the new deck uses entry 250 * 499
        // / 1000 = 124 and the old one entry 750 * 499 / 1000 = 374, both rounded down. The factor
        // 10000 / 10000 is the master volume's share, which changes nothing at full volume.
        const int32_t down = (FADE_CURVE[(1000 - at) * 499 / 1000] + 10000) * 10000 / 10000 - 10000;
        EXPECT_EQ(bgm.GetDeckVolume(newDeck), std::max(up, -10000));
        EXPECT_EQ(bgm.GetDeckVolume(oldDeck), down);
        auto out = Run(16);
        // Indices 20 and 21 are the left and right samples of frame 10. The tolerance of 1 allows
        // for rounding in the mixer.
        EXPECT_NEAR(out[20], level * Gain(down), 1);
        EXPECT_NEAR(out[21], level * Gain(up), 1);
    }
    clock = 5000 + 1000;
    bgm.StepFade();
    EXPECT_EQ(bgm.GetFadeState(), BGM_FADE_NONE);
    EXPECT_EQ(bgm.GetDeckVolume(newDeck), 0);
    auto out = Run(16);
    EXPECT_EQ(out[20], 0);  // the old deck was closed
    EXPECT_EQ(out[21], level);
}

TEST_F(BgmFixture, PlayWithoutFadeCutsAndStopFadesAlongTheCurve) {
    Create(44100);
    files["A.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(44100 * 2, 8000));
    files["B.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(44100 * 2, 3000));
    ASSERT_TRUE(bgm.OpenTrack("", "A.wav"));
    bgm.Play(0, true);
    ASSERT_TRUE(bgm.OpenTrack("", "B.wav"));
    bgm.Play(0, true);
    // Index 4 is the left sample of frame 2. Had A still been sounding, its 8000 would be added to
    // B's 3000.
    EXPECT_EQ(Run(8)[4], 3000);  // A stopped at once

    bgm.SetMasterVolume(-600);
    EXPECT_EQ(bgm.GetDeckVolume(bgm.GetCurrentDeck()), -600);
    bgm.Stop(2000);
    EXPECT_EQ(bgm.GetFadeState(), BGM_FADE_OUT);
    for (uint32_t at : {500u, 1970u}) {
        SCOPED_TRACE(at);
        clock = 5000 + at;
        bgm.StepFade();
        // The curve is scaled by the master volume's distance from silence, here 9400 of 10000. A
        // curve value of 0 gives -600, -2000 gives 8000 * 9400 / 10000 - 10000 = -2480, and -10000
        // stays -10000, so the fade starts at the master volume and still ends in silence.
        const int32_t want = (FADE_CURVE[(2000 - at) * 499 / 2000] + 10000) * (-600 + 10000) / 10000 - 10000;
        EXPECT_EQ(bgm.GetDeckVolume(bgm.GetCurrentDeck()), want);
        EXPECT_TRUE(bgm.IsPlaying()) << "playing until the fade's full time";
    }
    clock = 5000 + 2000;
    EXPECT_FALSE(bgm.StepFade());
    EXPECT_FALSE(bgm.IsPlaying());
    EXPECT_EQ(closes, 2);  // A when it was cut, B at the end of its fade
}

TEST_F(BgmFixture, OnASteppedMixerTheFadeStepsEvery40msToItsFullTime) {
    Create(44100);
    files["A.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(44100 * 2, 8000));
    ASSERT_TRUE(bgm.OpenTrack("", "A.wav"));
    for (const uint32_t fade : {1000u, 1010u}) {
        SCOPED_TRACE(fade);
        const uint32_t start = clock;
        bgm.Play(fade, true);
        std::vector<uint32_t> steps;
        // Runs the mixer's timers one due time after another until none is left, which is how the
        // fade shows that it has ended. The limit of 100 keeps a timer that never stops from
        // hanging the test.
        for (auto due = output.Mixer().NextTimerDue(); due && steps.size() < 100; due = output.Mixer().NextTimerDue()) {
            // The clock must be moved before the timers run, because the player reads the time
            // from it during the step.
            clock = *due;
            output.Mixer().RunTimersDue(*due);
            steps.push_back(*due - start);
        }
        std::vector<uint32_t> want;
        // Steps fall on multiples of 40 ms, and the last is the first one at or past the full
        // time: 1000 ends at step 1000, while 1010 needs one more step and ends at 1040.
        for (uint32_t t = 40; t < fade + 40; t += 40) want.push_back(t);
        EXPECT_EQ(steps, want);
        EXPECT_EQ(bgm.GetFadeState(), BGM_FADE_NONE);
        EXPECT_EQ(bgm.GetDeckVolume(bgm.GetCurrentDeck()), 0);
        // Prepares the track for the next round; the first one is still looping then, so the
        // second fade is a cross-fade.
        ASSERT_TRUE(bgm.OpenTrack("", "A.wav"));
    }
}

TEST_F(BgmFixture, MuteDuringAFadeInStaysSilent) {
    Create(44100);
    files["A.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(44100 * 2, 8000));
    ASSERT_TRUE(bgm.OpenTrack("", "A.wav"));
    bgm.Play(1000, true);
    bgm.SetMute(true);
    // 100 and 600 lie inside the fade and 1200 after its end, so neither a fade step nor the final
    // setting of the volume may undo the mute.
    for (uint32_t at : {100u, 600u, 1200u}) {
        clock = 5000 + at;
        bgm.StepFade();
        EXPECT_EQ(bgm.GetDeckVolume(bgm.GetCurrentDeck()), -10000) << at;
    }
    EXPECT_EQ(Run(8)[4], 0);
    bgm.SetMute(false);
    // The fade ran on to its end under the mute, so the track comes back at full volume.
    EXPECT_EQ(Run(8)[4], 8000);
}

TEST_F(BgmFixture, OpeningDuringACrossFadeKeepsThePreparedTrack) {
    Create(44100);
    files["A.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(44100 * 2, 1000));
    files["B.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(44100 * 2, 2000));
    files["C.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(44100 * 2, 4000));
    ASSERT_TRUE(bgm.OpenTrack("", "A.wav"));
    bgm.Play(0, true);
    ASSERT_TRUE(bgm.OpenTrack("", "B.wav"));
    bgm.Play(1000, true);  // A fades out on the other deck
    clock = 5000 + 300;
    bgm.StepFade();
    ASSERT_TRUE(bgm.OpenTrack("", "C.wav"));  // replaces A's deck while it fades
    clock = 5000 + 2000;
    bgm.StepFade();  // the fade ends: B is at full volume, C still prepared
    bgm.Play(0, true);
    // Moves time on well past the old fade, so anything left over from it would show by stopping
    // C. The levels 1000, 2000 and 4000 have distinct sums, so 4000 below means that C sounds
    // alone.
    for (int i = 0; i < 5; ++i) {
        clock = clock + 1000;
        bgm.StepFade();
    }
    EXPECT_TRUE(bgm.IsPlaying());
    EXPECT_EQ(Run(8)[4], 4000);
}

TEST_F(BgmFixture, StoppingTheCurrentDeckKeepsThePreparedTrack) {
    Create(44100);
    files["OLD.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(44100 * 2, 1500));
    files["NEW.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(44100 * 2, 2500));
    ASSERT_TRUE(bgm.OpenTrack("", "OLD.wav"));
    bgm.Play(0, true);
    ASSERT_TRUE(bgm.OpenTrack("", "NEW.wav"));
    // The prepared track sits on the other deck and must survive this, so that the Play below
    // needs no new OpenTrack.
    bgm.StopCurrentDeck();
    EXPECT_FALSE(bgm.IsPlaying());
    bgm.Play(0, true);
    EXPECT_EQ(Run(8)[4], 2500);
}

TEST_F(BgmFixture, DeckBufferFollowsTheFormat) {
    Create(44100);
    files["A.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(4410 * 2, 1));
    files["B.wav"] = PcmTrack(22050, 2, std::vector<int16_t>(4410 * 2, 1));
    files["C.wav"] = PcmTrack(44100, 2, std::vector<int16_t>(4410 * 2, 1));
    // Nothing is played in this test, so the current deck never changes and each OpenTrack
    // prepares this same deck.
    const int idle = 1 - bgm.GetCurrentDeck();
    const uint32_t before = bgm.GetDeckBuffer(idle);
    ASSERT_TRUE(bgm.OpenTrack("", "A.wav"));
    EXPECT_EQ(bgm.GetDeckBuffer(idle), before);  // the format it was made with: kept
    // The rate differs from the buffer's, so the buffer has to be replaced; going back to 44100
    // below replaces it once more.
    ASSERT_TRUE(bgm.OpenTrack("", "B.wav"));
    EXPECT_NE(bgm.GetDeckBuffer(idle), before);
    EXPECT_EQ(output.Mixer().GetFormat(bgm.GetDeckBuffer(idle))->rate, 22050u);
    const uint32_t b = bgm.GetDeckBuffer(idle);
    ASSERT_TRUE(bgm.OpenTrack("", "C.wav"));
    EXPECT_NE(bgm.GetDeckBuffer(idle), b);
}

TEST_F(BgmFixture, RefusesWhatCannotBeStreamed) {
    Create(44100);
    std::vector<uint8_t> pcm(400, 0);
    // Valid PCM with a LIST chunk ahead of its data is refused too, so a track's fmt and data
    // chunks have to follow each other.
    files["LIST.wav"] = sounds::WaveBuilder().PcmFmt(2, 44100, 16).Chunk("LIST", std::vector<uint8_t>(20, 0)).Data(pcm).Build();
    // Format tag 6 is A-law, which is not PCM.
    files["ALAW.wav"] = sounds::WaveBuilder().Fmt(6, 1, 8000, 8000, 1, 8).Data(pcm).Build();
    files["JUNK.wav"] = std::vector<uint8_t>(100, 'j');
    files["EMPTY.wav"] = {};
    for (const char* name : {"LIST.wav", "ALAW.wav", "JUNK.wav", "EMPTY.wav", "MISSING.wav"}) {
        EXPECT_FALSE(bgm.OpenTrack("", name)) << name;
    }
    // Here the fixture's open callback refuses, as there is no loop name.
    EXPECT_FALSE(bgm.OpenTrack("", ""));
    bgm.Play(0, true);  // nothing prepared
    EXPECT_FALSE(bgm.IsPlaying());
}

TEST_F(BgmFixture, DecodingErrorRestartsTheLoopAndAnEarlyOneEndsTheTrack) {
    Create(44100);
    auto ogg = sounds::EncodeOggVorbis(sounds::Sine(44100, 2, 44100 * 12, 440, 0.4), 2, 44100, 0.4f);
    // Spoil the checksum of an early audio page: the decoder reports a hole there.
    std::vector<size_t> pages;
    // Walks the Ogg pages: a header has 27 bytes, byte 26 holds the number of segments, and that
    // many length bytes follow, whose sum is the size of the body. A page with two segments of 255
    // and 10 bytes takes 27 + 2 + 265 = 294 bytes.
    for (size_t at = 0; at + 27 <= ogg.size();) {
        pages.push_back(at);
        size_t body = 0;
        for (size_t i = 0; i < ogg[at + 26]; ++i) body += ogg[at + 27 + i];
        at += 27 + ogg[at + 26] + body;
    }
    ASSERT_GT(pages.size(), 6u);
    // The page's checksum covers its header and body alike, so one changed byte is enough to make
    // the whole page invalid.
    ogg[pages[3] + 30] ^= 0x5A;
    files["HOLE.ogg"] = ogg;
    ASSERT_TRUE(bgm.OpenTrack("", "HOLE.ogg"));
    bgm.Play(0, true);
    auto out = Run(44100 * 15);  // must come back: restarts are bounded, then the data has ended
    EXPECT_NE(out[2 * 1000], 0);     // the start was heard
    EXPECT_FALSE(bgm.IsPlaying());
}

TEST_F(BgmFixture, DataChunkNeverRunsPastItsEntry) {
    Create(22050);
    const auto samples = Ramp(22050, 2);
    // The chunk claims nearly 2 GB but holds 88200 bytes. Playback must take the file's real end
    // as the loop point, so the 3 s below are three clean passes of 22050 frames.
    auto file = sounds::WaveBuilder().PcmFmt(2, 22050, 16).ChunkWithSize("data", 0x7FFFFFF0u, sounds::Pcm16Bytes(samples)).Build();
    files["BIG.wav"] = file;
    ASSERT_TRUE(bgm.OpenTrack("", "BIG.wav"));
    bgm.Play(0, true);
    auto out = Run(22050 * 3);
    for (size_t i = 0; i < out.size() / 2; ++i) ASSERT_EQ(out[2 * i], samples[2 * (i % 22050)]) << i;
}

TEST_F(BgmFixture, LoopThatYieldsNothingEndsInsteadOfSpinning) {
    Create(44100);
    files["NONE.ogg"] = sounds::EncodeOggVorbis({}, 2, 44100, 0.4f);
    ASSERT_FALSE(files["NONE.ogg"].empty());
    // An Ogg file without samples may be refused or opened; if it opens, playing it has to end by
    // itself.
    if (bgm.OpenTrack("", "NONE.ogg")) {
        bgm.Play(0, true);
        Run(44100);
        EXPECT_FALSE(bgm.IsPlaying());
    }
    files["SHORT.ogg"] = sounds::EncodeOggVorbis(sounds::Sine(44100, 2, 500, 400, 0.3), 2, 44100, 0.4f);
    ASSERT_TRUE(bgm.OpenTrack("", "SHORT.ogg"));
    bgm.Play(0, true);
    // 4 s of a 500-frame loop take over 350 restarts. The bound that ends an empty loop must not
    // count passes that yield sound.
    Run(44100 * 4);
    EXPECT_TRUE(bgm.IsPlaying());
}

}  // namespace

namespace {

// The player under real threads: the output mixes on its own thread while the
// window's thread opens, plays, fades and stops tracks. Run under the thread
// sanitizer in CI.
TEST(BgmStreamThreads, SurvivesTrackChangesWhileMixingInRealTime) {
    auto output = platform::CreateNullAudioDevice();
    ASSERT_TRUE(output->Open(44100));
    std::map<std::string, std::vector<uint8_t>> files;
    files["P.wav"] = sounds::MakePcmWave(2, 44100, 16, sounds::Pcm16Bytes(sounds::Sine(44100, 2, 4000, 300, 0.3)));
    files["O.ogg"] = sounds::EncodeOggVorbis(sounds::Sine(44100, 2, 20000, 600, 0.3), 2, 44100, 0.3f);
    files["M.wav"] = sounds::MakePcmWave(1, 22050, 8, sounds::Pcm8Bytes(sounds::Sine(22050, 1, 3000, 200, 0.3)));
    CBgmStream bgm;
    auto open = [&files](BgmSegmentRecord& intro, BgmSegmentRecord& loop) {
        for (BgmSegmentRecord* r : {&intro, &loop}) {
            if (r->name.empty()) continue;
            // The map is filled before the player starts and only read from then on, so the
            // callback needs no lock.
            const auto& bytes = files.at(r->name);
            r->handle = MakeMemoryStream(bytes.data(), uint32_t(bytes.size()));
            r->end = bytes.size();
        }
        return true;
    };
    auto close = [](std::unique_ptr<CFileStream>& a, std::unique_ptr<CFileStream>& b) {
        a.reset();
        b.reset();
    };
    ASSERT_TRUE(bgm.Create(&output->Mixer(), 44100, 2, 16, open, close, true));
    const char* names[] = {"P.wav", "O.ogg", "M.wav"};
    for (int round = 0; round < 30; ++round) {
        // The remainders by 2, 3, 4, 5, 7 and 10 mix intros, formats, cuts, fades, mutes and stops
        // in changing combinations. Round 5, for example, puts a 16-bit stereo intro before an
        // 8-bit mono loop.
        ASSERT_TRUE(bgm.OpenTrack(round % 2 ? "P.wav" : "", names[round % 3]));
        // A round sleeps 25 ms in all, less than this 40 ms fade, so the next OpenTrack usually
        // arrives while decks are still fading.
        bgm.Play(round % 3 == 0 ? 0 : 40, round % 4 != 0);
        bgm.SetMasterVolume(-100 * (round % 10));
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        if (round % 5 == 0) bgm.SetMute(round % 10 == 0);
        if (round % 7 == 0) bgm.Stop(30);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bgm.Stop(0);
    EXPECT_FALSE(bgm.IsPlaying());
    // The player has to let go of the mixer before the device that owns it is closed.
    bgm.Destroy();
    output->Close();
}

}  // namespace
