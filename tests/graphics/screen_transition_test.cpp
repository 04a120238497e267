/*
 * Runs every transition type of CScreen on a virtual clock with a fixed random seed, so pictures,
 * step times and random number use can be checked exactly. Each test scripts the window (speed,
 * click, close, skipping), calls Transition from slot 5 to the shown slot 2 and then reads three
 * traces: the slot's pixels, the rectangles shown with their times, and the last log record. Some
 * tests call SetUp again to restore the two pictures between runs.
 */
#include <gtest/gtest.h>

#include "graphics/screen.h"
#include "platform/random.h"
#include "tests/graphics/stage_fixture.h"

namespace {

// Small enough that no two pixels of a picture look alike: x adds at most 63 to blue and 3 * y at
// most 141 to green, both below 256. A copy that is off by one pixel therefore shows.
constexpr int W = 64, H = 48;

// Slot 2 (shown) holds picture A, slot 5 picture B, both loaded from images so the log has records.
class Transitions : public testing::Test {
protected:
    // Also called again by tests that need fresh pictures. It reloads both images, drops the
    // recorded rectangles and reseeds, but leaves the clock and the scripted click, close, speed
    // and skip settings as they are, so a test must set those itself for each run.
    void SetUp() override {
        m_Window.m_pScreen = &m_Screen;
        m_Window.m_Images["A.kkp"] = [] { return NumberedSurface(W, H, 10); };
        m_Window.m_Images["B.kkp"] = [] { return NumberedSurface(W, H, 150); };
        ASSERT_TRUE(m_Screen.Init());
        ASSERT_TRUE(m_Screen.LoadImage(2, "A"));
        ASSERT_TRUE(m_Screen.LoadImage(5, "B"));
        m_Screen.ShowSlot(2, 0, 0);
        m_Window.m_Shown.clear();
        m_Window.m_Repaints.clear();
        platform::SeedRandom(12345);
    }
    // Runs a transition of B's {4, 2, 44, 32} to (10, 8) of the shown slot.
    void Run(int type, int duration) { m_Screen.Transition(5, 4, 2, 40, 30, 10, 8, duration, 0, 0, 0, 0, type); }
    // Picks by the flag stored when each rectangle was shown. The full repaint that closes a
    // transition comes after the flag has dropped, so it is not in the list.
    std::vector<ShownRect> DuringTransition() const {
        std::vector<ShownRect> out;
        for (const auto& s : m_Window.m_Shown) {
            if (s.inTransition) out.push_back(s);
        }
        return out;
    }
    const CSurface& Shown() { return *m_Screen.GetSlot(2); }

    FakeStageWindow m_Window;
    CScreen m_Screen{&m_Window};
};

TEST_F(Transitions, EveryTypeEndsWithItsPictureAndItsRecord) {
    const auto a = NumberedSurface(W, H, 10), b = NumberedSurface(W, H, 150);
    for (int type = 0; type <= 28; ++type) {
        SCOPED_TRACE(type);
        SetUp();
        const size_t recordsBefore = m_Screen.DrawLog().SlotRecords(2).size();
        Run(type, 200);
        // Types 18 to 21 and 28 change no pixel and add no record, yet they still end with the
        // full repaint checked below.
        const bool drawn = type <= 17 || (type >= 22 && type <= 27);
        const bool black = type == 10 || type == 12;
        // The effect objects take the whole source slot to the same place.
        const bool wholeSlot = type >= 22 && type <= 27;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const bool inside = x >= 10 && x < 50 && y >= 8 && y < 38;
                // The whole-slot case has to be tested first, since those types also replace the
                // pixels outside the rectangle. For the others, source (4, 2) goes to (10, 8), so
                // a shown pixel (x, y) comes from (x - 6, y - 6).
                const uint32_t want = wholeSlot         ? PixelOf(*b, x, y)
                                      : !inside || !drawn ? PixelOf(*a, x, y)
                                      : black             ? 0
                                                          : PixelOf(*b, x - 6, y - 6);
                ASSERT_EQ(PixelOf(Shown(), x, y), want) << x << "," << y;
            }
        }
        const auto records = m_Screen.DrawLog().SlotRecords(2);
        if (!drawn) {
            EXPECT_EQ(records.size(), recordsBefore);
        } else if (black) {
            EXPECT_EQ(records.back().kind, DRAWOP_FILLRECT);
            EXPECT_EQ(records.back().colour, 0xFF000000u);
            EXPECT_EQ(records.back().dest, (Rect{10, 8, 50, 38}));
        } else {
            EXPECT_EQ(records.back().kind, DRAWOP_IMAGE);
            EXPECT_EQ(records.back().groupOp, uint32_t(DRAWOP_TRANSITION));
            EXPECT_EQ(records.back().dest, wholeSlot ? (Rect{0, 0, W, H}) : (Rect{10, 8, 50, 38}));
            EXPECT_EQ(records.back().src, wholeSlot ? (Rect{0, 0, W, H}) : (Rect{4, 2, 44, 32}));
        }
        ASSERT_FALSE(m_Window.m_Repaints.empty());
        EXPECT_EQ(m_Window.m_Repaints.back(), theScreenRect) << "one full repaint at the end";
        EXPECT_FALSE(m_Screen.InTransition());
    }
}

// A close ends every kind at once, the sandy wipe and the dissolve's last wait included, with the
// picture and the record the transition would have ended with.
TEST_F(Transitions, ACloseEndsEveryTransitionAtOnceWithItsFinalPicture) {
    const auto a = NumberedSurface(W, H, 10), b = NumberedSurface(W, H, 150);
    for (int type = 0; type <= 12; ++type) {
        SCOPED_TRACE(type);
        SetUp();
        const uint32_t t0 = m_Window.m_Clock.NowMs();
        // WaitInEffect asks this after each sleep and returns false from 50 ms on, which tells the
        // effect to stop.
        m_Window.m_Close = [t0](uint32_t now) { return now >= t0 + 50; };
        // The duration is so long that ending within 100 ms is possible only through the close.
        Run(type, 100000000);
        EXPECT_LT(m_Window.m_Clock.NowMs() - t0, 100u);
        const bool black = type == 10 || type == 12;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const bool inside = x >= 10 && x < 50 && y >= 8 && y < 38;
                const uint32_t want = !inside ? PixelOf(*a, x, y) : black ? 0 : PixelOf(*b, x - 6, y - 6);
                ASSERT_EQ(PixelOf(Shown(), x, y), want) << x << "," << y;
            }
        }
        EXPECT_EQ(m_Screen.DrawLog().SlotRecords(2).back().dest, (Rect{10, 8, 50, 38}));
        EXPECT_FALSE(m_Screen.InTransition());
    }
}

TEST_F(Transitions, NothingHappensWithoutASourceOrADisplay) {
    m_Screen.Transition(9, 0, 0, 10, 10, 0, 0, 100, 0, 0, 0, 0, TRANS_DISSOLVE);
    // The engine is resumed and the window repainted even when slot 9 does not exist, so a script
    // waiting on the transition is not left hanging.
    EXPECT_EQ(m_Window.m_nResumes, 1);
    EXPECT_EQ(m_Window.m_Repaints.back(), theScreenRect);
    m_Screen.HideDisplay();
    Run(TRANS_DISSOLVE, 100);
    EXPECT_EQ(m_Window.m_nResumes, 2);
    // This pixel lies inside the destination rectangle, so picture A here means that nothing was
    // drawn with the display off.
    EXPECT_EQ(PixelOf(Shown(), 20, 20), PixelOf(*NumberedSurface(W, H, 10), 20, 20));
}

TEST_F(Transitions, DissolveKeepsItsTimetableAndDrawsItsRandomNumbersFirst) {
    const uint32_t t0 = m_Window.m_Clock.NowMs();
    Run(TRANS_DISSOLVE, 640);
    const auto shown = DuringTransition();
    ASSERT_EQ(shown.size(), 64u);
    // A step is due every 640 / 64 = 10 ms: 63 steps from 0 to 620 ms, then the final copy at 630
    // ms.
    for (int i = 0; i < 63; ++i) EXPECT_EQ(shown[size_t(i)].at, t0 + uint32_t(i * 640 / 64)) << i;
    EXPECT_EQ(shown[63].at, t0 + 63 * 640 / 64);
    EXPECT_EQ(shown[0].rect, (Rect{10, 8, 50, 38}));
    // Exactly 64 numbers were taken from the shared sequence.
    const int next = platform::Random();
    platform::SeedRandom(12345);
    for (int i = 0; i < 64; ++i) platform::Random();
    EXPECT_EQ(next, platform::Random());
}

TEST_F(Transitions, AClickCutsTheDissolveStepsButNotItsLastWait) {
    const uint32_t t0 = m_Window.m_Clock.NowMs();
    m_Window.m_Advance = [t0](uint32_t now) { return now >= t0 + 100; };
    Run(TRANS_DISSOLVE, 640);
    EXPECT_EQ(DuringTransition().size(), 12u) << "steps at 0, 10 ... 100, then the final copy";
    // The click ends the steps at 100 ms, but the closing wait still runs to the time of the last
    // step, 63 * 10 = 630 ms.
    EXPECT_GE(m_Window.m_Clock.NowMs(), t0 + 630);
    EXPECT_EQ(PixelOf(Shown(), 10, 8), PixelOf(*NumberedSurface(W, H, 150), 4, 2));
}

TEST_F(Transitions, TheEffectSpeedAndStrictSkipScaleTheDuration) {
    struct Case {
        int speed;
        bool skipping;
        int duration;
        uint32_t wantEnd;
    };
    // The speed is a percentage taken off the duration: 1000 at 50 leaves 500 and ends at 63 * 500
    // / 64 = 492 ms, and 640 at 30 leaves 448 and ends at 441 ms. Skipping, a speed of 100 and a
    // negative duration all come to 0.
    const Case cases[] = {{50, false, 1000, 63 * 500 / 64}, {0, true, 1000, 0}, {100, false, 1000, 0},
                          {0, false, -50, 0}, {30, false, 640, 63 * 448 / 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.duration);
        SetUp();
        m_Window.m_nEffectSpeed = c.speed;
        m_Window.m_bSkipping = c.skipping;
        const uint32_t t0 = m_Window.m_Clock.NowMs();
        Run(TRANS_DISSOLVE, c.duration);
        EXPECT_EQ(m_Window.m_Clock.NowMs() - t0, c.wantEnd);
    }
}

TEST_F(Transitions, HardWipesMoveAtMostEightLinesAPass) {
    m_Window.m_nEffectSpeed = 100;  // d = 0: every pass could take everything
    Run(TRANS_WIPE_RIGHT, 500);
    auto shown = DuringTransition();
    ASSERT_EQ(shown.size(), 6u) << "40 columns in passes of 8, then the rectangle's repaint";
    EXPECT_EQ(shown[0].rect, (Rect{10, 8, 18, 38}));
    EXPECT_EQ(shown[4].rect, (Rect{42, 8, 50, 38}));
    EXPECT_EQ(shown[5].rect, (Rect{10, 8, 50, 38}));
    SetUp();
    m_Window.m_nEffectSpeed = 100;
    Run(TRANS_WIPE_UP, 500);
    shown = DuringTransition();
    ASSERT_EQ(shown.size(), 5u) << "30 rows: 8, 8, 8 and the last 6, then the repaint";
    EXPECT_EQ(shown[0].rect, (Rect{10, 30, 50, 38}));
    // The upward wipe starts at the bottom edge, 38. Three passes of 8 bring it to row 14, and the
    // last pass takes the 6 rows left down to 8.
    EXPECT_EQ(shown[3].rect, (Rect{10, 8, 50, 14}));
}

TEST_F(Transitions, HardWipeFollowsTheClockAndAClickCompletesIt) {
    const uint32_t t0 = m_Window.m_Clock.NowMs();
    m_Window.m_Advance = [t0](uint32_t now) { return now >= t0 + 200; };
    Run(TRANS_WIPE_DOWN, 1000);
    // Half the rows at 200 ms of 1000 would be 6 of 30; the click then draws the rest at once.
    EXPECT_LT(m_Window.m_Clock.NowMs() - t0, 1000u);
    // The last pixel of the destination rectangle is the last one a downward wipe reaches, so
    // picture B here means that the wipe was completed.
    EXPECT_EQ(PixelOf(Shown(), 49, 37), PixelOf(*NumberedSurface(W, H, 150), 43, 31));
}

TEST_F(Transitions, SandyWipesRunEveryStepOnTheirTimetable) {
    const uint32_t t0 = m_Window.m_Clock.NowMs();
    Run(TRANS_SANDWIPE_LEFT, 720);
    const int e = 40;
    const auto shown = DuringTransition();
    // One present per step with a band (E + 15 of E + 16 steps), then the final copy and its repaint.
    ASSERT_EQ(shown.size(), size_t(e + 15 + 2));
    EXPECT_EQ(shown[0].rect, (Rect{49, 8, 50, 38})) << "backward starts at the right edge";
    EXPECT_EQ(shown[0].at, t0);
    // With 40 columns and 720 ms a step takes 720 / 72 = 10 ms, so the last of the 56 steps falls
    // at 550 ms.
    EXPECT_EQ(m_Window.m_Clock.NowMs() - t0, uint32_t((e + 15) * 720 / (e + 32)));
    // 16 random numbers per line.
    const int next = platform::Random();
    platform::SeedRandom(12345);
    for (int i = 0; i < 16 * e; ++i) platform::Random();
    EXPECT_EQ(next, platform::Random());
}

TEST_F(Transitions, MosaicsShowTheirLevelsWithCornerSampling) {
    // 40x30: levels 64, 32, 16, 8, 4, 2.
    std::vector<uint32_t> corners;
    // Reads the rectangle's bottom-right pixel at each show, because the next level overwrites it.
    // The view origin is (0, 0), so window and slot coordinates agree.
    m_Window.m_OnShow = [&] {
        if (m_Screen.InTransition()) corners.push_back(m_Window.Pixel(10 + 39, 8 + 29));
    };
    Run(TRANS_MOSAIC_IN, 600);
    const auto b = NumberedSurface(W, H, 150);
    ASSERT_EQ(corners.size(), 7u) << "six levels, then the picture itself";
    EXPECT_EQ(corners[6], PixelOf(*b, 4 + 39, 2 + 29));
    EXPECT_EQ(corners[0], PixelOf(*b, 4, 2)) << "one block of the top-left pixel";
    EXPECT_EQ(corners[1], PixelOf(*b, 4 + 1, 2 + 0)) << "block (1, 0) samples pixel (1, 0)";
    // A block takes the source pixel that has the block's own number, not the one at its place:
    // with blocks of 2, pixel (39, 29) is in block (19, 14) and shows pixel (19, 14).
    EXPECT_EQ(corners[5], PixelOf(*b, 4 + 19, 2 + 14));
    const auto shown = DuringTransition();
    EXPECT_EQ(shown[1].at - shown[0].at, 100u);

    SetUp();
    corners.clear();
    Run(TRANS_MOSAIC_OUT_CENTER, 600);
    ASSERT_EQ(corners.size(), 6u) << "2, 4 ... 64";
    // The centred kind samples inside the block: the 2 x 2 block at (38, 28) has its centre at
    // (39, 29), the very pixel being read.
    EXPECT_EQ(corners[0], PixelOf(*b, 4 + 39, 2 + 29));
    EXPECT_EQ(corners[5], PixelOf(*b, 4 + 32, 2 + 29)) << "one block: its centre, the row clamped to the last";
}

TEST_F(Transitions, BothSidesAreClippedBeforeThePixelsAreAddressed) {
    m_Window.m_nEffectSpeed = 100;
    // Source x from -10 (10 columns missing), destination running past the right edge at 50 + 30.
    m_Screen.Transition(5, -10, 0, 40, 20, 40, 30, 100, 0, 0, 0, 0, TRANS_SANDWIPE_DOWN);
    const auto b = NumberedSurface(W, H, 150), a = NumberedSurface(W, H, 10);
    EXPECT_EQ(PixelOf(Shown(), 50, 30), PixelOf(*b, 0, 0));
    EXPECT_EQ(PixelOf(Shown(), 63, 47), PixelOf(*b, 13, 17));
    EXPECT_EQ(PixelOf(Shown(), 49, 30), PixelOf(*a, 49, 30));
    const auto records = m_Screen.DrawLog().SlotRecords(2);
    EXPECT_EQ(records.back().dest, (Rect{50, 30, 64, 48})) << "the log clips the same way";
}

TEST_F(Transitions, AnInstantCrossfadeIsACopy) {
    m_Window.m_nEffectSpeed = 100;
    Run(TRANS_CROSSFADE, 500);
    const auto records = m_Screen.DrawLog().SlotRecords(2);
    // With no time to run, the log gets a plain copy record instead of a transition one, and no
    // step is shown.
    EXPECT_EQ(records.back().groupOp, uint32_t(DRAWOP_COPY));
    EXPECT_TRUE(DuringTransition().empty());
    EXPECT_EQ(PixelOf(Shown(), 10, 8), PixelOf(*NumberedSurface(W, H, 150), 4, 2));
}

}  // namespace
