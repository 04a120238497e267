#include "platform/headless_host.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/close_signal.h"

#include <signal.h>

#include <algorithm>
#include <optional>
#include <thread>

namespace {

using platform::EventType;
using platform::HostEvent;

HostEvent Make(EventType type, int value = 0, int x = 0, int y = 0) {
    HostEvent e;
    e.type = type;
    e.value = value;
    e.x = x;
    e.y = y;
    return e;
}

TEST(HeadlessHost, VirtualClockMovesOnlyWhenWaiting) {
    platform::HeadlessHost host;
    const uint32_t start = platform::NowMs();
    host.AddEvent(40, Make(EventType::KeyDown, 0x0D));
    HostEvent e;
    EXPECT_FALSE(host.PollEvent(e));
    EXPECT_EQ(platform::NowMs(), start);
    // A wait stops at the next scripted event rather than overshooting it.
    EXPECT_FALSE(host.WaitEvent(e, 25));
    EXPECT_EQ(host.Elapsed(), 25u);
    ASSERT_TRUE(host.WaitEvent(e, 100));
    EXPECT_EQ(host.Elapsed(), 40u);
    EXPECT_EQ(e.type, EventType::KeyDown);
    platform::SleepMs(7);
    EXPECT_EQ(host.Elapsed(), 47u);
}

TEST(HeadlessHost, KeyStateFollowsEventOrder) {
    platform::HeadlessHost host;
    // A tap whose down and up fall in the same pass is still seen down while its down event is handled.
    host.AddEvent(0, Make(EventType::ButtonDown, 1, 10, 20));
    host.AddEvent(0, Make(EventType::ButtonUp, 1, 10, 20));
    HostEvent e;
    ASSERT_TRUE(host.PollEvent(e));
    EXPECT_TRUE(host.IsPrimaryButtonDown());
    ASSERT_TRUE(host.PollEvent(e));
    EXPECT_FALSE(host.IsPrimaryButtonDown());
    int x = 0, y = 0;
    EXPECT_TRUE(host.GetCursorPos(x, y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);

    // Swapped buttons: the physical right button is the primary one.
    host.SetButtonsSwapped(true);
    host.AddEvent(0, Make(EventType::ButtonDown, 2, 900, 20));
    ASSERT_TRUE(host.PollEvent(e));
    EXPECT_TRUE(host.IsPrimaryButtonDown());
    EXPECT_FALSE(host.IsSecondaryButtonDown());
    EXPECT_FALSE(host.GetCursorPos(x, y));  // outside the 800x600 client area

    // Deactivation forgets what was held.
    host.AddEvent(0, Make(EventType::AppActivate, 0));
    ASSERT_TRUE(host.PollEvent(e));
    EXPECT_FALSE(host.IsPrimaryButtonDown());
}

TEST(HeadlessHost, PostedEventsComeFirstAndFromAnyThread) {
    platform::HeadlessHost host;
    host.AddEvent(0, Make(EventType::KeyDown, 'A'));
    std::thread([&] { host.PostEvent(Make(EventType::Command, 32776)); }).join();
    HostEvent e;
    ASSERT_TRUE(host.PollEvent(e));
    EXPECT_EQ(e.type, EventType::Command);
    ASSERT_TRUE(host.PollEvent(e));
    EXPECT_EQ(e.type, EventType::KeyDown);
}

// A loop that holds the window's thread has the host read its events: the input state follows
// them at once, and they are delivered later, in order, without being tracked a second time.
TEST(HeadlessHost, PumpedEventsAreTrackedAtOnceAndKeptInOrder) {
    platform::HeadlessHost host;
    host.AddEvent(10, Make(EventType::ButtonDown, 1, 5, 5));
    host.AddEvent(20, Make(EventType::ButtonUp, 1, 5, 5));
    host.AddEvent(30, Make(EventType::KeyDown, 0x11));
    EXPECT_FALSE(host.PumpEvents(100));
    EXPECT_EQ(host.Elapsed(), 10u) << "the wait ends at the first event";
    EXPECT_TRUE(host.IsPrimaryButtonDown());
    EXPECT_FALSE(host.PumpEvents(5));
    EXPECT_EQ(host.Elapsed(), 15u);
    EXPECT_FALSE(host.PumpEvents(100));
    EXPECT_FALSE(host.IsPrimaryButtonDown());
    EXPECT_FALSE(host.PumpEvents(100));
    EXPECT_TRUE(host.IsKeyDown(0x11));

    HostEvent e;
    const EventType order[] = {EventType::ButtonDown, EventType::ButtonUp, EventType::KeyDown};
    for (EventType want : order) {
        ASSERT_TRUE(host.PollEvent(e));
        EXPECT_EQ(e.type, want);
        EXPECT_FALSE(host.IsPrimaryButtonDown()) << "a kept down event does not press the button again";
    }
    EXPECT_FALSE(host.PollEvent(e));

    // A tap whose release came with it is seen down by the pump that read its press.
    host.AddEvent(32, Make(EventType::ButtonDown, 1, 5, 5));
    host.AddEvent(32, Make(EventType::ButtonUp, 1, 5, 5));
    EXPECT_FALSE(host.PumpEvents(100));
    EXPECT_TRUE(host.IsPrimaryButtonDown());
    EXPECT_FALSE(host.PumpEvents(0));
    EXPECT_FALSE(host.IsPrimaryButtonDown());
    ASSERT_TRUE(host.PollEvent(e));
    ASSERT_TRUE(host.PollEvent(e));
    EXPECT_FALSE(host.PollEvent(e));

    // A kept close request answers every pump at once, until the main loop takes it.
    host.AddEvent(40, Make(EventType::Close));
    host.AddEvent(50, Make(EventType::KeyUp, 0x11));
    EXPECT_TRUE(host.PumpEvents(100));
    EXPECT_EQ(host.Elapsed(), 40u);
    EXPECT_TRUE(host.PumpEvents(100));
    EXPECT_EQ(host.Elapsed(), 40u);
    ASSERT_TRUE(host.PollEvent(e));
    EXPECT_EQ(e.type, EventType::Close);
    EXPECT_FALSE(host.PumpEvents(100));
    EXPECT_EQ(host.Elapsed(), 50u);
}

TEST(HeadlessHost, ACaughtTermOrInterruptSignalArrivesAsAClose) {
    platform::CatchCloseSignals();
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        platform::HeadlessHost host;
        HostEvent e;
        EXPECT_FALSE(host.PollEvent(e));
        raise(signal);
        ASSERT_TRUE(host.PollEvent(e));
        EXPECT_EQ(e.type, EventType::Close);
        EXPECT_FALSE(host.PollEvent(e)) << "one close for one signal";
    }
}

TEST(HeadlessHost, MessageBoxesAreAnsweredFromTheListAndLogged) {
    platform::HeadlessHost host;
    host.QueueAnswer(platform::MessageBoxAnswer::No);
    using B = platform::MessageBoxButtons;
    using I = platform::MessageBoxIcon;
    EXPECT_EQ(host.ShowMessageBox("続行しますか？", "警告", B::YesNo, I::Exclamation), platform::MessageBoxAnswer::No);
    EXPECT_EQ(host.ShowMessageBox("again", "警告", B::YesNo, I::Exclamation), platform::MessageBoxAnswer::Yes);
    EXPECT_EQ(host.ShowMessageBox("\x83\x65", "", B::Ok, I::Stop), platform::MessageBoxAnswer::Ok);
    host.QueueAnswer(std::nullopt);
    EXPECT_EQ(host.ShowMessageBox("no fonts", "T", B::YesNo, I::Exclamation), std::nullopt);
    ASSERT_EQ(host.MessageLog().size(), 4u);
    EXPECT_EQ(host.MessageLog()[0], "[警告] 続行しますか？ -> No");
    EXPECT_EQ(host.MessageLog()[2], "[] テ -> OK");  // Shift-JIS text shown as UTF-8
    EXPECT_EQ(host.MessageLog()[3], "[T] no fonts -> not shown");
}

TEST(HeadlessHost, PresentCopiesOnlyTheRectangle) {
    platform::HeadlessHost host;
    std::vector<uint32_t> picture(800 * 600, 0x00112233);
    host.Present(picture.data(), {10, 20, 12, 21});
    host.Present(picture.data(), {790, 590, 900, 700});  // clipped to the frame
    const auto& f = host.Frame();
    EXPECT_EQ(f[20 * 800 + 10], 0x00112233u);
    EXPECT_EQ(f[20 * 800 + 11], 0x00112233u);
    EXPECT_EQ(f[20 * 800 + 12], 0u);
    EXPECT_EQ(f[21 * 800 + 10], 0u);
    EXPECT_EQ(f[599 * 800 + 799], 0x00112233u);
}

// A mono 16-bit buffer of one level throughout, playing.
uint32_t PlayLevel(platform::AudioMixer& mixer, uint32_t rate, uint32_t frames, int16_t level, bool loop) {
    const uint32_t id = mixer.Create({{rate, 1, 16}, size_t(frames) * 2, false, platform::AudioLine::Wave});
    std::vector<int16_t> samples(frames, level);
    mixer.Write(id, 0, samples.data(), samples.size() * 2);
    mixer.Play(id, loop);
    return id;
}

TEST(HeadlessHostSound, TimersRunBetweenTheFramesOfTheirTime) {
    platform::HeadlessHost host;
    host.SetRecordSound(true);
    platform::AudioMixer& mixer = host.Audio().Mixer();
    ASSERT_TRUE(host.Audio().Open(44100));
    HostEvent e;
    host.PollEvent(e);  // the output starts here
    const uint32_t id = PlayLevel(mixer, 44100, 4410, 1000, true);
    std::optional<uint32_t> due = platform::NowMs() + 100;
    mixer.AddTimer([&] { return due; }, [&](uint32_t now) {
        EXPECT_EQ(now, *due);
        mixer.SetVolume(id, platform::AUDIO_SILENCE);
        due.reset();
    });
    // One catch-up of 200 ms: the timer's work lands after exactly 100 ms of it.
    host.Clock().Advance(200);
    host.PollEvent(e);
    const auto& sound = host.RecordedSound();
    ASSERT_EQ(sound.size(), 8820u * 2);
    for (size_t i = 0; i < sound.size(); ++i) ASSERT_EQ(sound[i], i < 4410 * 2 ? 1000 : 0) << i;
}

TEST(HeadlessHostSound, AReopenAtAnotherRateGoesOnInTime) {
    for (const bool record : {false, true}) {
        SCOPED_TRACE(record ? "recording" : "not recording");
        platform::HeadlessHost host;
        host.SetRecordSound(record);
        platform::AudioMixer& mixer = host.Audio().Mixer();
        ASSERT_TRUE(host.Audio().Open(44100));
        HostEvent e;
        host.PollEvent(e);
        // One second of sound, 500 ms before and 500 ms after the output's restart at 22050.
        const uint32_t id = PlayLevel(mixer, 22050, 22050, 1000, false);
        host.Clock().Advance(500);
        host.PollEvent(e);
        host.Audio().Close();
        ASSERT_TRUE(host.Audio().Open(22050));
        EXPECT_EQ(mixer.OutputRate(), record ? 44100u : 22050u) << "a recording keeps its first rate";
        host.Clock().Advance(490);
        host.PollEvent(e);
        EXPECT_NE(mixer.GetStatus(id), 0u);
        host.Clock().Advance(20);
        host.PollEvent(e);
        EXPECT_EQ(mixer.GetStatus(id), 0u) << "the sound ended after its second";
        if (record) {
            const auto& sound = host.RecordedSound();
            ASSERT_EQ(sound.size(), 44100u * 1010 / 1000 * 2);
            EXPECT_EQ(std::count(sound.begin(), sound.end(), int16_t(1000)), 44100 * 2);
        }
    }
}

}  // namespace
