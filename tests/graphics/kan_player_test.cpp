/*
 * Drives the player through animations assembled in memory and checks what it shows, when it shows
 * it and what it asks of its host. A test builds frames and commands with KanWriter, puts the
 * bytes into the fake host's file map, then calls Load, Start and Step in that order; Step takes
 * the game time and returns true when a new frame is shown. Clocks are moved by the tests
 * themselves, so the exact millisecond of a show can be stated. The host records repaints and
 * sounds and owns the surface that an end or a commit writes into.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "graphics/kan_decode.h"
#include "graphics/kan_player.h"
#include "platform/clock.h"
#include "tools/anims/kan_writer.h"

namespace {

constexpr size_t PIXELS = size_t(KAN_WIDTH) * KAN_HEIGHT;

// The stage as the player sees it: files by name, a shown slot, repaints, sounds and a game
// clock that runs `m_nPaused` ms behind the multimedia clock.
class FakeKanHost : public CKanHost {
public:
    FakeKanHost() {
        platform::SetClockSource(&m_Clock);
        m_Slot.Create32Bit(KAN_WIDTH, KAN_HEIGHT, false);
    }
    // The clock source is global and points into this object, so it has to be reset before m_Clock
    // is destroyed.
    ~FakeKanHost() override { platform::SetClockSource(nullptr); }
    bool ReadKanFile(const char* name, std::vector<uint8_t>& out) override {
        const auto it = m_Files.find(name);
        if (it == m_Files.end()) return false;
        out = it->second;
        return true;
    }
    // Null stands for a stage with no shown slot, which the player must cope with.
    CSurface* KanTargetSlot() override { return m_bHasSlot ? &m_Slot : nullptr; }
    void RepaintKanWindow() override { ++m_nWindowRepaints; }
    void RepaintKanSlot(const Rect& r) override { m_SlotRepaints.push_back(r); }
    void PlayKanSound(int slot, bool loop) override { m_Sounds.emplace_back(slot, loop); }
    // The subtraction is unsigned: m_nPaused must not exceed the clock's reading, or the game time
    // wraps.
    uint32_t KanGameClock() override { return m_Clock.NowMs() - m_nPaused; }

    platform::VirtualClock m_Clock{100000};
    uint32_t m_nPaused = 0;
    std::map<std::string, std::vector<uint8_t>> m_Files;
    CSurface m_Slot;
    bool m_bHasSlot = true;
    int m_nWindowRepaints = 0;
    std::vector<Rect> m_SlotRepaints;
    std::vector<std::pair<int, bool>> m_Sounds;
};

std::vector<uint32_t> Solid(uint32_t colour) { return std::vector<uint32_t>(PIXELS, colour); }

// A picture with a block of `colour` at column x, over grey.
std::vector<uint32_t> Block(int x, uint32_t colour) {
    auto p = Solid(0x404040);
    for (int y = 100; y < 200; ++y) {
        for (int i = x; i < x + 50; ++i) p[size_t(y) * KAN_WIDTH + size_t(i)] = colour;
    }
    return p;
}

uint32_t At(const CSurface* s, int x, int y) {
    uint32_t v;
    std::memcpy(&v, s->Row(y) + x * 4, 4);
    // The top byte is masked off, so comparisons cover the colour only.
    return v & 0xFFFFFF;
}

class KanPlayback : public testing::Test {
protected:
    uint32_t GameNow() { return m_Host.KanGameClock(); }
    // Steps every millisecond of the game clock for ms; the game times at which frames were shown.
    std::vector<uint32_t> Play(uint32_t ms) {
        std::vector<uint32_t> shown;
        // Steps before it advances, so a show due at the current time is recorded. Play(100)
        // covers the offsets 0 to 99 and leaves the clock at 100.
        for (uint32_t t = 0; t < ms; ++t) {
            if (m_Kan.Step(GameNow())) shown.push_back(GameNow());
            m_Host.m_Clock.Advance(1);
        }
        return shown;
    }
    void Load(const KanWriter& w) {
        m_Host.m_Files["A.Kan"] = w.Bytes();
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(m_Kan.Load("A.Kan"));
    }

    // m_Host has to stay declared before m_Kan: the player is given its address and is destroyed
    // before it.
    FakeKanHost m_Host;
    CKanPlayer m_Kan{&m_Host};
};

TEST_F(KanPlayback, FullAndDeltaFramesShowInTurn) {
    const std::vector<std::vector<uint32_t>> pictures = {Block(0, 0xFF0000), Block(100, 0x00FF00),
                                                         Block(200, 0x0000FF), Block(300, 0xFFFF00),
                                                         Block(400, 0x00FFFF)};
    KanWriter w;
    // A show argument of n holds the frame for (n + 1) / 24 s, so 23 gives the 1000 ms steps
    // checked below.
    w.Sequence(pictures, 23);
    w.Command(KAN_END, 0);
    Load(w);
    m_Kan.Start(0);
    const uint32_t t0 = GameNow();
    for (size_t k = 0; k < pictures.size(); ++k) {
        SCOPED_TRACE(k);
        while (!m_Kan.Step(GameNow())) m_Host.m_Clock.Advance(1);
        EXPECT_EQ(GameNow() - t0, 1000 * k) << "each frame stays 24/24 s";
        EXPECT_EQ(m_Kan.ShownFrameNumber(), k + 1);
        for (int x : {0, 50, 150, 250, 350, 450}) EXPECT_EQ(At(m_Kan.ShownFrame(), x, 150), pictures[k][150 * 800 + x]);
    }
    EXPECT_EQ(m_Host.m_nWindowRepaints, 5);
    Play(1000);
    EXPECT_FALSE(m_Kan.IsPlaying());
    EXPECT_TRUE(m_Kan.IsFinished());
    // Column 420 lies inside the last picture's block, which spans columns 400 to 449 and rows 100
    // to 199.
    EXPECT_EQ(At(&m_Host.m_Slot, 420, 150), 0x00FFFFu) << "the end writes the last frame into the shown slot";
}

// Decoding takes 10 ms before the first show: the second show comes 990 ms after it.
TEST_F(KanPlayback, DecodeTimeIsTakenOffTheNextInterval) {
    class SlowClock : public platform::ClockSource {
    public:
        // Each reading moves the clock by m_step first, so two readings around a decode are m_step
        // apart.
        uint32_t NowMs() override { return m_now += m_step; }
        void SleepMs(uint32_t ms) override { m_now += ms; }
        uint32_t m_now = 5000, m_step = 0;
    } clock;
    platform::SetClockSource(&clock);
    KanWriter w;
    w.Frame(0, EncodeKanFull(Solid(1)));
    w.Frame(0, EncodeKanFull(Solid(2)));
    w.Frame(0, EncodeKanFull(Solid(3)));
    w.Command(KAN_DECODE, 3);
    w.Command(KAN_SHOW, 23);
    w.Command(KAN_SHOW, 23);
    Load(w);
    m_Kan.Start(0);
    clock.m_step = 10;  // the clock read after the decode is 10 ms on
    ASSERT_TRUE(m_Kan.Step(1000));
    // From here on readings cost no time. The first show was at 1000 and 10 ms went into decoding,
    // so the second is due at 1000 + 1000 - 10 = 1990.
    clock.m_step = 0;
    EXPECT_FALSE(m_Kan.Step(1989));
    EXPECT_TRUE(m_Kan.Step(1990));
    // The local clock goes out of scope before the fixture's player and host do, so the source
    // must point elsewhere by then.
    platform::SetClockSource(&m_Host.m_Clock);
}

TEST_F(KanPlayback, AStopStartsAgainAfterItsCommandOnTheGameClock) {
    m_Host.m_nPaused = 30000;  // the game clock runs far behind the multimedia clock
    KanWriter w;
    w.Frame(0, EncodeKanFull(Solid(1)));
    w.Frame(0, EncodeKanFull(Solid(2)));
    // Frames 1 and 2 can be shown without a decode command, so two plain shows bring them up in
    // turn.
    w.Command(KAN_SHOW, 23);
    // An end with argument 1 is a stop that Start can resume behind; argument 0 finishes the
    // animation for good.
    w.Command(KAN_END, 1);
    w.Command(KAN_SHOW, 23);
    w.Command(KAN_END, 0);
    Load(w);
    m_Kan.Start(0);
    // The stop is reached within 100 ms although the show before it has an interval of 1000 ms: an
    // interval holds back the next show, not an end command.
    EXPECT_EQ(Play(100).size(), 1u);
    EXPECT_FALSE(m_Kan.IsPlaying());
    EXPECT_FALSE(m_Kan.IsFinished());
    // Time spent stopped does not shorten the interval, which begins anew at Start.
    m_Host.m_Clock.Advance(5000);
    m_Kan.Start(0);
    const uint32_t start = GameNow();
    // The interval of the last show counts from the start, on the game clock.
    const auto shown = Play(1500);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0] - start, 1000u);
    EXPECT_EQ(m_Kan.ShownFrameNumber(), 2u);
    EXPECT_TRUE(m_Kan.IsFinished());
    m_Kan.Start(0);
    EXPECT_FALSE(m_Kan.IsPlaying()) << "a finished animation does not start again";
}

TEST_F(KanPlayback, SoundEffectCommands) {
    KanWriter w;
    w.Frame(0, EncodeKanFull(Solid(1)));
    w.Frame(0, EncodeKanFull(Solid(2)));
    // The low five bits pick the sound slot and bit 6 asks for a loop; the other bits have no
    // effect here. 70 is 64 + 6, so slot 6 looped; 38 is 32 + 6, so slot 6 once; 200 is 128 + 64 +
    // 8, so slot 8 looped.
    for (uint32_t s : {70u, 38u, 6u, 31u, 64u, 127u, 200u}) w.Command(KAN_SOUND, s);
    w.Command(KAN_END, 0);
    Load(w);
    m_Kan.Start(0);
    // One step is enough, since no show command stands between the sounds to make it wait.
    m_Kan.Step(GameNow());
    const std::vector<std::pair<int, bool>> want = {{6, true}, {6, false}, {6, false}, {31, false},
                                                    {0, true},  {31, true}, {8, true}};
    EXPECT_EQ(m_Host.m_Sounds, want);
}

TEST_F(KanPlayback, JumpsAndSelectorJumps) {
    // Command 1 jumps by the selector; each target shows its own frame and ends.
    struct Case {
        uint32_t op, selector, wantFrame;
    };
    // KAN_JUMP jumps whatever the selector is. For ops 6, 8 and 14 the selector op - 6 falls
    // through and the one above it jumps: op 8 stays with 2 and jumps with 3. A result of 1 means
    // fallen through, 2 means jumped.
    const Case cases[] = {
        {KAN_JUMP, 0, 2}, {6, 0, 1}, {6, 1, 2}, {8, 2, 1}, {8, 3, 2}, {14, 8, 1}, {14, 9, 2}, {14, 0xFFFFFFFF, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.op << " " << c.selector);
        KanWriter w;
        w.Frame(0, EncodeKanFull(Solid(1)));
        w.Frame(0, EncodeKanFull(Solid(2)));
        w.Frame(0, EncodeKanFull(Solid(3)));
        // The 5 is only a placeholder; the argument is overwritten with 6 in the finished bytes.
        w.Command(c.op, 5);
        w.Command(KAN_DECODE, 3);  // 2: not jumped: buffer 0 gets frame 3, shown as frame 1's place
        w.Command(KAN_DECODE, 1);
        w.Command(KAN_SHOW, 0);
        w.Command(KAN_END, 0);
        w.Command(KAN_DECODE, 2);  // 6 .. : jumped
        w.Command(KAN_NOP, 0);
        w.Command(KAN_SHOW, 0);
        w.Command(KAN_END, 0);
        // The jump goes to command 6.
        auto bytes = w.Bytes();
        const uint32_t target = 6;
        // The commands start at byte 16 and take 8 bytes each, operation first and argument
        // second. Command 1 is therefore at 24 and its argument at 28.
        std::memcpy(bytes.data() + 16 + 8 + 4, &target, 4);
        m_Host.m_Files["A.Kan"] = bytes;
        ASSERT_TRUE(m_Kan.Load("A.Kan"));
        m_Kan.Start(c.selector);
        EXPECT_TRUE(m_Kan.Step(GameNow()));
        EXPECT_EQ(m_Kan.ShownFrameNumber(), c.wantFrame);
        // Each frame is filled with its own number, so the pixel proves which picture was really
        // decoded, apart from the number reported.
        EXPECT_EQ(At(m_Kan.ShownFrame(), 0, 0), c.wantFrame);
    }
}

// What the file cannot give ends the animation as a finishing end command does, with the frame
// last shown written into the slot.
TEST_F(KanPlayback, RefusedFilesEndPlayback) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, uint32_t>> commands;
    };
    // Commands fill the space from 16 to the frame table at 0x2000, which makes (8192 - 16) / 8 =
    // 1022 of them, numbered 0 to 1021; 1022 is the first number outside. With 16-byte table
    // entries, 0xF0000000 * 16 is 0 in 32 bits, so a wrapped product would land back inside the
    // table.
    const Case cases[] = {
        {"a jump to command 0", {{KAN_JUMP, 0}}},
        {"a jump past the command area", {{KAN_JUMP, 1022}}},
        {"a jump to a huge number", {{KAN_JUMP, 0xFFFFFFFF}}},
        {"frame 0", {{KAN_DECODE, 0}, {KAN_SHOW, 0}}},
        {"a frame past the table", {{KAN_DECODE, 9}, {KAN_SHOW, 0}}},
        {"a frame number that wraps", {{KAN_DECODE, 0xF0000000}, {KAN_SHOW, 0}}},
        {"a loop without a show", {{KAN_NOP, 0}, {KAN_JUMP, 1}}},
        {"running off the end of the list", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KanWriter w;
        w.Frame(0, EncodeKanFull(Solid(1)));
        w.Frame(0, EncodeKanFull(Solid(2)));
        w.Command(KAN_SHOW, 0);
        for (const auto& [op, arg] : c.commands) w.Command(op, arg);
        auto bytes = w.Bytes();
        // A frame whose data offset lies outside the file.
        const uint32_t outside = uint32_t(bytes.size());
        // 32 bytes hold command 0 and command 1, the show, so the list breaks off right after it
        // and the frame table is gone as well.
        if (std::string(c.what) == "running off the end of the list") bytes.resize(16 + 8 * 2);
        else std::memcpy(bytes.data() + 0x2000 + 16 * 2 + 8, &outside, 4);
        m_Host.m_Files["A.Kan"] = bytes;
        ASSERT_TRUE(m_Kan.Load("A.Kan"));
        m_Kan.Start(0);
        Play(200);
        EXPECT_FALSE(m_Kan.IsPlaying());
        EXPECT_TRUE(m_Kan.IsFinished());
    }
}

TEST_F(KanPlayback, FilesThatCannotLoad) {
    m_Host.m_Files["EMPTY.Kan"] = {};
    EXPECT_FALSE(m_Kan.Load("MISSING.Kan"));
    EXPECT_FALSE(m_Kan.Load("EMPTY.Kan"));
    EXPECT_FALSE(m_Kan.IsLoaded());
    // Starting with nothing loaded must leave the player idle: no step shows a frame and there is
    // no shown surface.
    m_Kan.Start(0);
    EXPECT_FALSE(m_Kan.Step(GameNow()));
    EXPECT_EQ(m_Kan.ShownFrame(), nullptr);
    // Shorter than the frame table: it loads, and its first show ends it.
    m_Host.m_Files["SHORT.Kan"] = std::vector<uint8_t>(40, 0);
    const uint32_t show = KAN_SHOW;
    // Byte 24 is command 1, the first one played. Its argument stays zero, and the file ends at
    // 40, long before the frame table at 0x2000.
    std::memcpy(m_Host.m_Files["SHORT.Kan"].data() + 24, &show, 4);
    ASSERT_TRUE(m_Kan.Load("SHORT.Kan"));
    m_Kan.Start(0);
    EXPECT_FALSE(m_Kan.Step(GameNow()));
    EXPECT_TRUE(m_Kan.IsFinished());
}

TEST_F(KanPlayback, CommitWritesTheShownFrameAndStops) {
    KanWriter w;
    w.Frame(0, EncodeKanFull(Solid(0x123456)));
    w.Frame(0, EncodeKanFull(Solid(0x654321)));
    w.Command(KAN_SHOW, 0);
    // The first show holds for 1/24 s, so this one comes up within the 100 ms played. It then
    // holds for 1001/24 s, about 42 s, which keeps the third show from being reached.
    w.Command(KAN_SHOW, 1000);
    w.Command(KAN_SHOW, 0);
    Load(w);
    m_Kan.Start(0);
    Play(100);
    m_Kan.CommitFrame();
    EXPECT_FALSE(m_Kan.IsPlaying());
    // The bottom right pixel shows that the copy reaches the end of the frame.
    EXPECT_EQ(At(&m_Host.m_Slot, 799, 599), 0x654321u);
    ASSERT_EQ(m_Host.m_SlotRepaints.size(), 1u);
    EXPECT_EQ(m_Host.m_SlotRepaints[0], (Rect{0, 0, 800, 600}));
    // Without a shown slot nothing is written, at the commit or at an end.
    m_Host.m_bHasSlot = false;
    m_Kan.Start(0);
    m_Kan.CommitFrame();
    EXPECT_EQ(m_Host.m_SlotRepaints.size(), 1u);
    m_Kan.Stop();
    EXPECT_FALSE(m_Kan.IsLoaded());
}

TEST_F(KanPlayback, TheEndWithoutAShownSlotWritesNothing) {
    m_Host.m_bHasSlot = false;
    KanWriter w;
    w.Frame(0, EncodeKanFull(Solid(1)));
    w.Frame(0, EncodeKanFull(Solid(2)));
    w.Command(KAN_SHOW, 0);
    w.Command(KAN_END, 0);
    Load(w);
    m_Kan.Start(0);
    // 10 ms is shorter than the 1/24 s of the show, and the end is still reached, with or without
    // a surface to write to.
    Play(10);
    EXPECT_TRUE(m_Kan.IsFinished());
}

}  // namespace
