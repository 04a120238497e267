/*
 * Checks the software mixer through a device that is stepped by hand, so output and cursors can be
 * compared frame by frame. A test creates buffers of PCM data, plays them and calls Step, which
 * returns interleaved stereo samples, left at 2 * i and right at 2 * i + 1. Positions, end marks
 * and notifications are in bytes of the buffer's own format, while Step counts output frames.
 * Callbacks have run by the time Step returns, so their effects can be checked straight after it.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/audio/audio_device.h"

using namespace platform;

namespace {

// Builds interleaved 16-bit samples with the low byte first, so 1000 (0x03E8) becomes E8 03. With
// one channel the right level is ignored.
std::vector<uint8_t> Constant16(size_t frames, uint16_t channels, int16_t left, int16_t right) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c) {
            int16_t v = c == 0 ? left : right;
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(uint16_t(v) >> 8));
        }
    return out;
}

struct MixerFixture : testing::Test {
    ManualAudioDevice device;
    // Refers to the device's own mixer, so device has to be declared first: members are
    // initialised in order of declaration.
    AudioMixer& mixer = device.Mixer();
    void SetUp() override { ASSERT_TRUE(device.Open(44100)); }

    // Makes a buffer exactly as long as the data and fills it from the start. The checks are
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    AudioBufferId MakeBuffer(const PcmFormat& f, const std::vector<uint8_t>& data, bool sticky = false) {
        AudioBufferId id = mixer.Create({f, data.size(), sticky, AudioLine::Wave});
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(mixer.Write(id, 0, data.data(), data.size()));
        return id;
    }
};

TEST_F(MixerFixture, ConstantLevelFollowsTheAttenuation) {
    const int16_t level = 20000;
    AudioBufferId id = MakeBuffer({44100, 2, 16}, Constant16(4410, 2, level, -level));
    // Volume is in hundredths of a decibel, so the gain is 10^(volume / 2000): -600 gives about
    // 0.501 and turns 20000 into 10024.
    struct Case { int32_t volume; double gain; };
    const Case cases[] = {{0, 1.0}, {-600, std::pow(10.0, -0.3)}, {-2000, 0.1}, {-9999, std::pow(10.0, -9999 / 2000.0)},
                          {AUDIO_SILENCE, 0.0}};
    ASSERT_TRUE(mixer.Play(id, true));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        ASSERT_TRUE(mixer.SetVolume(id, c.volume));
        auto out = device.Step(100);
        long want = std::lround(level * c.gain);
        for (size_t i = 0; i < 100; ++i) {
            EXPECT_NEAR(out[2 * i], want, 1);
            EXPECT_NEAR(out[2 * i + 1], -want, 1);
        }
    }
    // Volume only attenuates: 0 is the loudest setting, and values outside the range are refused
    // rather than clamped.
    EXPECT_FALSE(mixer.SetVolume(id, 1));
    EXPECT_FALSE(mixer.SetVolume(id, -10001));
}

TEST_F(MixerFixture, FormatsAreConvertedToStereoAtTheOutputRate) {
    // 8-bit mono at 22050: each source frame lasts two output frames, on both channels.
    std::vector<uint8_t> ramp(100);
    // The values run from 28 to 226, which stays within a byte. 8-bit samples are unsigned around
    // 128, so 28 becomes -100 * 256 = -25600, and the output halfway to 30 is -25344.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = uint8_t(28 + 2 * i);
    AudioBufferId id = MakeBuffer({22050, 1, 8}, ramp);
    ASSERT_TRUE(mixer.Play(id, false));
    auto out = device.Step(250);
    // Stops before output frame 198, because the last source frame has no following one in the
    // ramp to interpolate towards.
    for (size_t i = 0; i < 198; i += 2) {
        int want = (int(ramp[i / 2]) - 128) * 256;
        EXPECT_EQ(out[2 * i], want) << i;
        EXPECT_EQ(out[2 * i + 1], want) << i;
        // Halfway between two source frames: linear interpolation.
        int next = (int(ramp[i / 2 + 1]) - 128) * 256;
        EXPECT_EQ(out[2 * (i + 1)], (want + next) / 2) << i;
    }
    // A one-shot buffer stops at its end: 100 frames at half rate are 200 output frames.
    for (size_t i = 200; i < 250; ++i) EXPECT_EQ(out[2 * i], 0) << i;
    // A buffer that runs off its end returns its cursor to 0, unlike one halted by Stop or by an
    // end mark.
    EXPECT_EQ(mixer.GetStatus(id), 0u);
    EXPECT_EQ(mixer.GetPosition(id), 0u);
}

TEST_F(MixerFixture, LoopingWrapsAndReportsItsStatus) {
    auto data = Constant16(10, 1, 0, 0);
    for (size_t i = 0; i < 10; ++i) data[2 * i] = uint8_t(i + 1);
    AudioBufferId id = MakeBuffer({44100, 1, 16}, data);
    ASSERT_TRUE(mixer.SetPosition(id, 6));  // frame 3
    ASSERT_TRUE(mixer.Play(id, true));
    EXPECT_EQ(mixer.GetStatus(id), AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING);
    auto out = device.Step(25);
    // Starting at frame 3, the first output is 4. The value 10 comes at i = 6, and i = 7 has
    // wrapped to 1.
    for (size_t i = 0; i < 25; ++i) EXPECT_EQ(out[2 * i], int((i + 3) % 10 + 1)) << i;
    EXPECT_EQ(mixer.GetPosition(id), (25 + 3) % 10 * 2u);
    mixer.Stop(id);
    EXPECT_EQ(mixer.GetStatus(id), 0u);
    // Stop leaves the cursor where it was, at frame 28 % 10 = 8, byte 16.
    EXPECT_EQ(mixer.GetPosition(id), (25 + 3) % 10 * 2u);
}

TEST_F(MixerFixture, DuplicatesShareDataButNotCursorsOrVolumes) {
    AudioBufferId a = MakeBuffer({44100, 1, 16}, Constant16(1000, 1, 1000, 0));
    AudioBufferId b = mixer.Duplicate(a);
    ASSERT_NE(b, 0u);
    auto louder = Constant16(1000, 1, 3000, 0);
    // Written after the duplicate was made, so hearing 3000 from b as well proves that the data is
    // shared and not copied.
    ASSERT_TRUE(mixer.Write(a, 0, louder.data(), louder.size()));
    ASSERT_TRUE(mixer.SetVolume(b, AUDIO_SILENCE));
    mixer.Play(a, false);
    device.Step(100);
    EXPECT_EQ(mixer.GetPosition(a), 200u);
    EXPECT_EQ(mixer.GetPosition(b), 0u);
    ASSERT_TRUE(mixer.SetVolume(b, 0));
    mixer.Play(b, false);
    auto out = device.Step(10);
    EXPECT_EQ(out[0], 6000);  // both copies at 3000
    // Releasing the original leaves the duplicate's data alive.
    mixer.Release(a);
    out = device.Step(10);
    EXPECT_EQ(out[0], 3000);
}

TEST_F(MixerFixture, NotificationsAndEndMark) {
    const size_t frames = 400;
    AudioBufferId id = MakeBuffer({44100, 2, 16}, Constant16(frames, 2, 500, 500));
    std::vector<size_t> fired;
    const size_t quarter = frames / 4 * 4;  // bytes of a quarter
    std::vector<size_t> positions;
    // Each position is the first byte of the last frame in its quarter: 396, 796, 1196 and 1596
    // are frames 99, 199, 299 and 399.
    for (size_t k = 0; k < 4; ++k) positions.push_back(quarter * (k + 1) - 4);
    ASSERT_TRUE(mixer.SetNotifications(id, positions, [&](size_t k) { fired.push_back(k); }));
    ASSERT_TRUE(mixer.Play(id, true));
    // Mixes frames 0 to 97, just short of frame 99. The next two frames reach it and fire the
    // first notification.
    device.Step(98);
    EXPECT_TRUE(fired.empty());
    device.Step(2);
    EXPECT_EQ(fired, std::vector<size_t>{0});
    device.Step(400);  // one turn: 1, 2, 3, then 0 again
    EXPECT_EQ(fired, (std::vector<size_t>{0, 1, 2, 3, 0}));

    // The end mark stops a looping buffer where the data ends, past the wrap.
    ASSERT_TRUE(mixer.SetEndMark(id, 150 * 4));
    auto out = device.Step(300);  // cursor at frame 100: 50 frames to the mark
    EXPECT_EQ(out[2 * 49], 500);
    EXPECT_EQ(out[2 * 50], 0);
    EXPECT_EQ(mixer.GetStatus(id), 0u);
    // A buffer stopped by its mark keeps the cursor there, so the next Play goes on from frame
    // 150.
    EXPECT_EQ(mixer.GetPosition(id), 150u * 4);

    // A mark behind the cursor waits for the wrap.
    ASSERT_TRUE(mixer.SetEndMark(id, 100 * 4));
    mixer.Play(id, true);
    // From frame 150 there are 250 frames to the end and 100 more to the mark, so output 349 is
    // the last one heard.
    out = device.Step(400);
    EXPECT_EQ(out[2 * 349], 500);
    EXPECT_EQ(out[2 * 350], 0);
    // An empty mark takes the end mark away again.
    ASSERT_TRUE(mixer.SetEndMark(id, std::nullopt));
}

TEST_F(MixerFixture, ManualOutputSettlesAfterEachBlockThatNotified) {
    AudioBufferId id = MakeBuffer({44100, 1, 16}, Constant16(4000, 1, 0, 0));
    std::vector<int> log;  // 1 a notification, 2 a settle
    ASSERT_TRUE(mixer.SetNotifications(
        id, {600 * 2, 3000 * 2}, [&](size_t) { log.push_back(1); }, [&] { log.push_back(2); }));
    mixer.Play(id, false);
    // Frame 600 lies in the block from 512 to 1023. The four blocks log a single settle, so blocks
    // without a notification do not settle.
    device.Step(2048);  // blocks of 512: frame 600 falls in the second
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    // Frame 3000 lies in the block from 2560 to 3071. The buffer then runs out at frame 4000,
    // inside this step, and that adds nothing to the log.
    device.Step(2048);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(MixerFixture, InactiveApplicationMutesAllButStickyBuffers) {
    AudioBufferId plain = MakeBuffer({44100, 1, 16}, Constant16(1000, 1, 100, 0));
    AudioBufferId sticky = MakeBuffer({44100, 1, 16}, Constant16(1000, 1, 1000, 0), true);
    mixer.Play(plain, true);
    mixer.Play(sticky, true);
    EXPECT_EQ(device.Step(1)[0], 1100);
    mixer.SetApplicationActive(false);
    EXPECT_EQ(device.Step(1)[0], 1000);
    // Two frames of two bytes: the second was mixed while the application was inactive, so a muted
    // buffer keeps moving.
    EXPECT_EQ(mixer.GetPosition(plain), 4u);  // muted, not paused
    mixer.SetApplicationActive(true);
    EXPECT_EQ(device.Step(1)[0], 1100);
}

TEST_F(MixerFixture, LinesScaleTheirBuffers) {
    AudioBufferId wave = MakeBuffer({44100, 1, 16}, Constant16(1000, 1, 10000, 0));
    AudioBufferId cd = mixer.Create({{44100, 1, 16}, 2000, false, AudioLine::Cd});
    auto data = Constant16(1000, 1, 20000, 0);
    mixer.Write(cd, 0, data.data(), data.size());
    mixer.Play(wave, true);
    mixer.Play(cd, true);
    // Level 0 silences the Cd buffer alone, which leaves the 10000 of the Wave buffer.
    mixer.SetLineLevel(AudioLine::Cd, 0);
    EXPECT_EQ(device.Step(1)[0], 10000);
    mixer.SetLineLevel(AudioLine::Cd, AUDIO_LINE_MAX);
    mixer.SetLineLevel(AudioLine::Master, AUDIO_LINE_MAX / 2);
    // Master scales the sum of the lines: (10000 + 20000) / 2. The tolerance allows for rounding
    // of the halved level.
    EXPECT_NEAR(device.Step(1)[0], 15000, 1);
    mixer.SetLineLevel(AudioLine::Master, AUDIO_LINE_MAX + 5);
    EXPECT_EQ(mixer.GetLineLevel(AudioLine::Master), AUDIO_LINE_MAX);
    // Sums beyond 16 bits clip.
    EXPECT_EQ(device.Step(1)[0], 30000);
    mixer.SetLineLevel(AudioLine::Wave, AUDIO_LINE_MAX);
    AudioBufferId third = MakeBuffer({44100, 1, 16}, Constant16(1000, 1, 10000, 0));
    mixer.Play(third, true);
    // 10000 + 20000 + 10000 is 40000, which is held at the 16-bit maximum instead of wrapping to a
    // negative sample.
    EXPECT_EQ(device.Step(1)[0], 32767);
}

TEST_F(MixerFixture, RefusesWhatItCannotPlay) {
    // Refused in turn: three channels, 24 bits, a rate of 0, no data, 602 bytes that are not whole
    // 4-byte frames, and one byte over the limit.
    const AudioBufferDesc bad[] = {
        {{44100, 3, 16}, 600}, {{44100, 2, 24}, 600}, {{0, 2, 16}, 600},
        {{44100, 2, 16}, 0},   {{44100, 2, 16}, 602}, {{44100, 2, 16}, AUDIO_MAX_BUFFER_BYTES + 1},
    };
    for (const auto& d : bad) EXPECT_EQ(mixer.Create(d), 0u);
    AudioBufferId id = mixer.Create({{44100, 2, 16}, 400});
    uint8_t byte = 0;
    EXPECT_FALSE(mixer.Write(id, 400, &byte, 1));
    // SIZE_MAX + 2 wraps to 1, so a bounds check that simply adds offset and size would let this
    // write through.
    EXPECT_FALSE(mixer.Write(id, SIZE_MAX, &byte, 2));
    EXPECT_FALSE(mixer.SetPosition(id, 400));
    EXPECT_FALSE(mixer.SetNotifications(id, {400}, [](size_t) {}));
    EXPECT_FALSE(mixer.Play(12345, false));
    EXPECT_EQ(mixer.GetStatus(12345), 0u);
}

// When a buffer will stop by itself, as a waiting main loop asks; the frame it
// names is the one whose mixing stops it, and the end listener hears of it.
TEST_F(MixerFixture, TheNextEndIsForetoldToTheFrame) {
    struct Case {
        const char* what;
        PcmFormat format;
        size_t frames, startFrame;
        bool loop;
        std::optional<size_t> markFrame;
        uint64_t want;
    };
    // The expected count is in output frames. At 33075 Hz a source frame lasts 4/3 of an output
    // frame, so 100 need 133.3, rounded up to 134. A mark at 100 behind a cursor at 500 is reached
    // after 500 frames to the end and 100 more.
    const Case cases[] = {
        {"plays to its end", {44100, 2, 16}, 1000, 0, false, std::nullopt, 1000},
        {"from a position", {44100, 2, 16}, 1000, 600, false, std::nullopt, 400},
        {"half the output rate lasts twice as long", {22050, 1, 16}, 300, 0, false, std::nullopt, 600},
        {"an odd rate rounds up", {11025 * 3, 1, 8}, 100, 0, false, std::nullopt, 134},
        {"a mark ahead", {44100, 2, 16}, 1000, 100, true, 250, 150},
        {"a mark behind waits for the wrap", {44100, 2, 16}, 1000, 500, true, 100, 600},
        {"a mark at the wrap", {44100, 2, 16}, 1000, 900, true, 0, 100},
        {"a mark behind a buffer that ends stops it at its end", {44100, 2, 16}, 1000, 500, false, 100, 500},
    };
    int heard = 0;
    mixer.SetEndListener([&] { ++heard; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Silence is 0x80 for unsigned 8-bit samples and 0 for 16-bit ones.
        const std::vector<uint8_t> data(c.frames * c.format.BlockAlign(), c.format.bits == 8 ? 0x80 : 0);
        AudioBufferId id = MakeBuffer(c.format, data);
        ASSERT_TRUE(mixer.SetPosition(id, c.startFrame * c.format.BlockAlign()));
        if (c.markFrame) {
            ASSERT_TRUE(mixer.SetEndMark(id, *c.markFrame * c.format.BlockAlign()));
        }
        EXPECT_FALSE(mixer.FramesUntilNextEnd()) << "a stopped buffer never ends";
        ASSERT_TRUE(mixer.Play(id, c.loop));
        // Compares the optional with a number, so an empty result fails here too.
        ASSERT_EQ(mixer.FramesUntilNextEnd(), c.want);
        const int before = heard;
        // Stops one frame short, so that the single frame stepped below must be the one that ends
        // the buffer, moves the generation and calls the listener.
        device.Step(size_t(c.want - 1));
        EXPECT_EQ(mixer.GetStatus(id) & AUDIO_STATUS_PLAYING, AUDIO_STATUS_PLAYING) << "one frame early";
        EXPECT_EQ(mixer.FramesUntilNextEnd(), 1u);
        const uint64_t generation = mixer.StatusGeneration();
        device.Step(1);
        EXPECT_EQ(mixer.GetStatus(id), 0u);
        EXPECT_NE(mixer.StatusGeneration(), generation) << "an end moves the generation";
        EXPECT_EQ(heard, before + 1);
        EXPECT_FALSE(mixer.FramesUntilNextEnd());
        mixer.Release(id);
    }
    AudioBufferId looping = MakeBuffer({44100, 2, 16}, Constant16(100, 2, 0, 0));
    ASSERT_TRUE(mixer.Play(looping, true));
    device.Step(1000);
    EXPECT_FALSE(mixer.FramesUntilNextEnd()) << "a loop without a mark never ends";
    // Each case was heard ending exactly once, and ten turns of the unmarked loop added nothing.
    EXPECT_EQ(heard, int(std::size(cases)));
}

// A buffer of silence is passed over while it mixes, but the sound written
// into it later is heard, in every duplicate sharing its data.
TEST_F(MixerFixture, SilenceWrittenOverIsHeardInEveryCopy) {
    // Nothing is written after Create, so the buffer has to start out silent.
    AudioBufferId id = mixer.Create({{44100, 2, 16}, 400, false, AudioLine::Wave});
    AudioBufferId dup = mixer.Duplicate(id);
    ASSERT_TRUE(mixer.Play(id, true));
    EXPECT_EQ(device.Step(10)[0], 0);
    const auto loud = Constant16(10, 2, 700, 700);
    ASSERT_TRUE(mixer.Write(id, 0, loud.data(), loud.size()));
    // The cursor is at frame 10 after the step, just past the ten loud frames, so it has to go
    // back to hear them.
    ASSERT_TRUE(mixer.SetPosition(id, 0));
    EXPECT_EQ(device.Step(1)[0], 700) << "the buffer written";
    mixer.Stop(id);
    ASSERT_TRUE(mixer.Play(dup, true));
    EXPECT_EQ(device.Step(1)[0], 700) << "its duplicate";
    // Silence over part of it leaves the rest sounding; over all of it, silence.
    const std::vector<uint8_t> quiet(400, 0);
    // Four bytes are one frame, so only frame 0 falls silent and the duplicate, placed at frame 1,
    // still gives 700.
    ASSERT_TRUE(mixer.Write(id, 0, quiet.data(), 4));
    ASSERT_TRUE(mixer.SetPosition(dup, 4));
    EXPECT_EQ(device.Step(1)[0], 700);
    ASSERT_TRUE(mixer.Write(id, 0, quiet.data(), quiet.size()));
    // The duplicate is now at frame 2, which held 700 until the full overwrite.
    EXPECT_EQ(device.Step(1)[0], 0);
}

// The generation moves with every status change and only then, so a reader may keep what it read.
TEST_F(MixerFixture, StatusGenerationMovesWithStatusesOnly) {
    AudioBufferId id = MakeBuffer({44100, 2, 16}, Constant16(1000, 2, 0, 0));
    uint64_t last = mixer.StatusGeneration();
    // Tells whether the generation changed since the previous call and takes the new value as the
    // base, so each check covers only the calls made after the last one.
    auto moved = [&] {
        const uint64_t now = mixer.StatusGeneration();
        const bool changed = now != last;
        last = now;
        return changed;
    };
    mixer.SetVolume(id, -600);
    mixer.SetPosition(id, 40);
    const uint8_t bytes[4] = {};
    mixer.Write(id, 0, bytes, 4);
    device.Step(10);
    EXPECT_FALSE(moved()) << "volume, position, data and mixing a stopped buffer";
    mixer.Play(id, true);
    EXPECT_TRUE(moved());
    // 2000 frames are two full turns of the buffer, and wrapping does not count as a status
    // change.
    device.Step(2000);
    EXPECT_FALSE(moved()) << "a loop going round";
    mixer.Stop(id);
    EXPECT_TRUE(moved());
    // Making or releasing a copy counts as a change even though this copy is never played.
    AudioBufferId dup = mixer.Duplicate(id);
    EXPECT_TRUE(moved());
    mixer.Release(dup);
    EXPECT_TRUE(moved());
    const AudioBufferId ids[3] = {id, dup, 0};
    // Filled with 9 so that the zeros expected for the released and the null id must have been
    // written by GetStatuses.
    uint32_t statuses[3] = {9, 9, 9};
    mixer.Play(id, true);
    mixer.GetStatuses(ids, statuses, 3);
    EXPECT_EQ(statuses[0], AUDIO_STATUS_PLAYING | AUDIO_STATUS_LOOPING);
    EXPECT_EQ(statuses[1], 0u) << "a released buffer";
    EXPECT_EQ(statuses[2], 0u) << "no buffer";
}

}  // namespace
