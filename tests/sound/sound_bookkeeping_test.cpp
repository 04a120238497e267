/*
 * Checks the records kept beside the sound device: channel states and names, the voice that a
 * click may stop, and the snapshot stored in saved games. The first tests need no device and check
 * decoding and limits on plain values. The fixture tests load real sounds, let them run with
 * Listen and then have the bookkeeping compare its states with what the device still plays. A
 * snapshot is taken from a playing device, turned into bytes, read by a second object and restored
 * from there.
 */
#include "sound/sound_bookkeeping.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "tests/sound/sound_test_support.h"
#include "tools/sounds/wave_builder.h"

namespace {

TEST(SoundChannelValues, PlayValueChoosesChannelWaitAndLoop) {
    struct Case { int32_t value; bool valid; int channel; bool wait, loop; };
    // The value is a channel from 0 to 31 plus 32 times a mode: mode 0 waits, mode 1 does not,
    // mode 2 loops. So 40 = 32 + 8 is channel 8 without waiting, and 95 = 64 + 31 is channel 31
    // looping. From 96 on and below 0 nothing is decoded.
    const Case cases[] = {
        {0, true, 0, true, false},    {8, true, 8, true, false},     {31, true, 31, true, false},
        {32, true, 0, false, false},  {40, true, 8, false, false},   {63, true, 31, false, false},
        {64, true, 0, false, true},   {95, true, 31, false, true},   {96, false, 0, false, false},
        {-1, false, 0, false, false}, {INT32_MIN, false, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto got = DecodeSePlayValue(c.value);
        ASSERT_EQ(got.has_value(), c.valid);
        if (!got) continue;
        EXPECT_EQ(got->channel, c.channel);
        EXPECT_EQ(got->wait, c.wait);
        EXPECT_EQ(got->loop, c.loop);
    }
    // Here the channel is the remainder by 32, which in C++ takes the sign of the value. -33
    // leaves -1 and is refused, while -32, -64 and INT32_MIN are exact multiples, leave 0 and name
    // channel 0.
    const std::pair<int32_t, std::optional<int>> channels[] = {
        {5, 5}, {37, 5}, {-32, 0}, {-64, 0}, {-33, std::nullopt}, {-1, std::nullopt}, {INT32_MIN, 0}};
    for (auto [value, want] : channels) EXPECT_EQ(DecodeSeChannel(value), want) << value;
}

TEST(SoundNames, ExtensionsAndTheVoiceDefault) {
    EXPECT_TRUE(IsExtension("BGM01.ogg", ".OGG"));
    EXPECT_TRUE(IsExtension("bgm01.WAV", ".wav"));
    EXPECT_FALSE(IsExtension("BGM01.mid", ".ogg"));
    // Shorter than the extension itself, so a comparison of the last four characters must not
    // start before the string.
    EXPECT_FALSE(IsExtension("gg", ".ogg"));
    EXPECT_EQ(AppendDefaultExt("V0001", ".ogg"), "V0001.ogg");
    EXPECT_EQ(AppendDefaultExt("V0001.wav", ".ogg"), "V0001.wav");
    // The dot belongs to the folder; an extension counts only after the last backslash.
    EXPECT_EQ(AppendDefaultExt("a.b\\V0001", ".ogg"), "a.b\\V0001.ogg");
    const std::string longName(300, 'v');  // no fixed buffer to overrun
    EXPECT_EQ(AppendDefaultExt(longName, ".ogg").size(), 304u);
}

TEST(SoundBookkeeping, ChannelsOutsideTheRangeReadIdleAndAreNotWritten) {
    CSoundBookkeeping book;
    book.SetChannelState(41, CHANNEL_PLAYING);
    book.SetChannelState(-1, CHANNEL_PLAYING);
    EXPECT_EQ(book.GetChannelState(41), CHANNEL_IDLE);
    EXPECT_EQ(book.GetChannelState(-1), CHANNEL_IDLE);
    // Channel 40 is the last valid one, which makes 41 channels in all.
    book.SetChannelState(40, CHANNEL_TRACKED);
    EXPECT_EQ(book.GetChannelState(40), CHANNEL_TRACKED);
    book.SetChannelName(3, "ABCDEFGHIJKLMNOP");  // longer than a channel holds
    EXPECT_EQ(book.GetChannelName(3), "ABCDEFGHIJKLM");
}

TEST(SoundBookkeeping, VoiceNamesDecideWhetherAClickStopsTheVoice) {
    CSoundBookkeeping book;
    // With no kept name the voice counts as the same one, so a name must have been kept before a
    // difference can be reported.
    EXPECT_TRUE(book.IsSameVoice());
    book.SetVoiceName("V0001.ogg");
    EXPECT_TRUE(book.IsSameVoice());  // kept name empty
    book.KeepVoiceName();
    EXPECT_TRUE(book.IsSameVoice());
    book.SetVoiceName("V0002.ogg");
    EXPECT_FALSE(book.IsSameVoice());
    book.SetVoiceName("v0001.ogg");
    EXPECT_FALSE(book.IsSameVoice());  // compared with case
}

TEST(SoundBookkeeping, SnapshotBytesRoundTripAndNamesFromAFileAreCut) {
    CSoundBookkeeping book;
    std::vector<uint8_t> bytes(SOUND_SNAPSHOT_BYTES, 0);
    // 41 names of 13 bytes make 533, followed by 41 flag bytes: 574 in total. The offsets below
    // use the same layout, name i at 13 i and flag i at 533 + i.
    ASSERT_EQ(bytes.size(), 574u);
    // Channel 0 a full 13 bytes without a terminator, channel 33 the music.
    std::memcpy(&bytes[0], "ABCDEFGHIJKLM", 13);
    // Placed directly behind the unterminated name, so reading past 13 bytes would show up as
    // extra letters in name 0.
    std::memcpy(&bytes[13], "NEXT", 4);
    std::memcpy(&bytes[33 * 13], "BGM01.ogg", 9);
    bytes[533 + 0] = 1;
    bytes[533 + 33] = 1;
    bytes[533 + 40] = 7;  // any nonzero byte reads as set and writes as 1
    ASSERT_TRUE(book.ReadSoundState(bytes.data(), bytes.size()));
    EXPECT_EQ(book.GetSnapshotName(0), "ABCDEFGHIJKLM");
    EXPECT_EQ(book.GetSnapshotName(1), "NEXT");
    EXPECT_EQ(book.GetSnapshotName(33), "BGM01.ogg");
    EXPECT_TRUE(book.GetSnapshotFlag(0));
    EXPECT_FALSE(book.GetSnapshotFlag(2));
    auto written = book.WriteSoundState();
    // The written bytes must equal the input except for this flag, which comes back normalised
    // from 7 to 1.
    bytes[533 + 40] = 1;
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), bytes);
    // One byte short is refused.
    EXPECT_FALSE(book.ReadSoundState(bytes.data(), 573));
}

struct BookkeepingFixture : SoundFixture {
    CSoundBookkeeping book;
    std::vector<uint8_t> Constant(size_t frames) {
        return sounds::MakePcmWave(1, 44100, 16, sounds::Pcm16Bytes(std::vector<int16_t>(frames, 1000)));
    }
};

TEST_F(BookkeepingFixture, EndOfATrackedSoundOrTheVoiceResumesTheEngine) {
    // 441 frames last 10 ms and 4410 last 100 ms, so a wait of 500 frames outlasts the effect on 4
    // and the voice but not one round of the loop on 5.
    ASSERT_TRUE(Load(Constant(441), 4));
    ASSERT_TRUE(Load(Constant(4410), 5));
    ASSERT_TRUE(Load(Constant(441), SLOT_VOICE));
    device->Play(4, false, true);
    book.SetChannelState(4, CHANNEL_TRACKED);
    book.SetWaitedSe(4);
    device->Play(5, true, false);
    book.SetChannelState(5, CHANNEL_PLAYING);
    device->Play(SLOT_VOICE, false, false);
    book.SetVoiceState(VOICE_WAITED);
    book.SetChannelState(SLOT_VOICE, CHANNEL_TRACKED);
    // Marked as loaded although no music was started, so the first update has a stale state to
    // correct without reporting a resume.
    book.SetChannelState(SLOT_BGM, CHANNEL_LOADED);

    auto r = book.UpdateChannels(*device);
    EXPECT_FALSE(r.resume);
    EXPECT_EQ(book.GetChannelState(SLOT_BGM), CHANNEL_IDLE);  // nothing plays on 33
    EXPECT_EQ(book.GetChannelState(4), CHANNEL_TRACKED);

    Listen(500);  // the effect and the voice end, the loop goes on
    r = book.UpdateChannels(*device);
    EXPECT_TRUE(r.resume);
    EXPECT_TRUE(r.ended);
    EXPECT_EQ(book.GetChannelState(4), CHANNEL_IDLE);
    EXPECT_EQ(book.GetWaitedSe(), -1);
    EXPECT_EQ(book.GetChannelState(5), CHANNEL_PLAYING);
    // An ended voice goes back to loaded, whereas an ended effect goes to idle.
    EXPECT_EQ(book.GetChannelState(SLOT_VOICE), CHANNEL_LOADED);
    EXPECT_EQ(book.GetVoiceState(), VOICE_NONE);
    // The end was consumed by the previous call; a second update reports nothing, so the engine is
    // resumed once.
    r = book.UpdateChannels(*device);
    EXPECT_FALSE(r.resume || r.ended);
}

TEST_F(BookkeepingFixture, SnapshotThenRestorePlaysWhatLoopedAndFadesTheRest) {
    std::map<std::string, std::vector<uint8_t>> se = {{"LOOP.wav", Constant(44100)}, {"ONCE.wav", Constant(44100)}};
    // Four bytes to a stereo frame, so this is one second of music; it is found by name through
    // the host.
    host.music["BGM01.wav"] = sounds::MakePcmWave(2, 44100, 16, std::vector<uint8_t>(44100 * 4, 0x10));
    ASSERT_TRUE(Load(se["LOOP.wav"], 2));
    ASSERT_TRUE(Load(se["ONCE.wav"], 3));
    book.SetChannelName(2, "LOOP.wav");
    book.SetChannelName(3, "ONCE.wav");
    book.SetChannelName(SLOT_BGM, "BGM01.wav");
    device->Play(2, true, false);
    device->Play(3, false, false);
    ASSERT_TRUE(device->LoadWave(SLOT_BGM, "BGM01.wav"));
    device->Play(SLOT_BGM, true, false);
    book.SnapshotSounds(*device);
    EXPECT_TRUE(book.GetSnapshotFlag(2));
    EXPECT_FALSE(book.GetSnapshotFlag(3));  // playing but not looping
    EXPECT_TRUE(book.GetSnapshotFlag(SLOT_BGM));

    // A loaded game: everything stopped and freed, then restored from the snapshot's bytes.
    auto saved = book.WriteSoundState();
    device->StopAll(true);
    CSoundBookkeeping loaded;
    ASSERT_TRUE(loaded.ReadSoundState(saved.data(), saved.size()));
    std::vector<std::string> asked;
    // Records the names requested. The list below then shows that just the looping effect is
    // loaded this way: the one that played once is skipped, and the music does not pass through
    // this loader.
    auto loadSe = [&](const std::string& name, int slot) {
        asked.push_back(name);
        return Load(se.at(name), slot);
    };
    loaded.RestoreSounds(*device, loadSe, 200, 180, 0);
    EXPECT_EQ(asked, std::vector<std::string>{"LOOP.wav"});
    EXPECT_TRUE(device->IsPlaying(2));
    EXPECT_TRUE(device->IsLooping(2));
    // The 180 passed to RestoreSounds arrives as the level of the restored effect.
    EXPECT_EQ(device->GetLevel(2), 180);
    EXPECT_TRUE(device->IsPlaying(SLOT_BGM));
    EXPECT_FALSE(device->IsPlaying(3));
    EXPECT_EQ(loaded.GetChannelName(2), "LOOP.wav");
    EXPECT_EQ(loaded.GetChannelName(SLOT_BGM), "BGM01.wav");
}

}  // namespace
