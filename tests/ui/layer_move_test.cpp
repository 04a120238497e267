/*
 * Moves a white sprite over the background and reads the result back from single pixels. Time is a
 * number the tests set before each step, so positions can be checked to the pixel. The tests share
 * one pattern in which each pixel encodes its own place, so anything a mover fails to restore
 * shows up as a difference. The last test goes through the menu's whole pass instead, to see that
 * a running move holds back the state operation.
 */
#include "layer_fixture.h"

#include <vector>

namespace {

// The sprite is white at full alpha: over the background's dark pattern its
// red byte is 254 or more, which no background pixel has.
bool IsSprite(uint32_t p) { return (p >> 16) >= 0xFE; }

// Layer 1 is the sprite, 20x10. The pattern's greatest red byte is 12, from x = 799 shifted left
// by 10, so the two cannot be confused.
struct MoveFixture : LayerFixture {
    MoveFixture() { SolidLayer(1, 20, 10, 255, 255, 255); }

    // AdvanceMovers takes no time of its own, so the clock has to be set first.
    void Step(uint32_t now) {
        menu.SetNow(now);
        menu.AdvanceMovers();
    }

    // The sprite's left edge on row y, -1 when it is not on that row.
    int SpriteLeft(int y) const {
        // Scanning from the left gives the leftmost sprite when two share the row.
        for (int x = 0; x < 800; ++x)
            if (IsSprite(PixelAt(background, x, y))) return x;
        return -1;
    }

    // Pixels of the background outside rect that no longer show the pattern.
    int TrailPixels(const Rect& rect) const {
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                // Right and bottom are exclusive: a rect from 130 to 190 covers columns 130 to
                // 189. An empty rect has no inside, so the whole picture is checked.
                const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
                if (!inside && PixelAt(background, x, y) != Pattern(x, y)) ++n;
            }
        return n;
    }
};

TEST_F(MoveFixture, FollowsTheClockLinearlyAndMirrorsLeftAndRight) {
    // All moves last 100 ms, so 33 ms from 300 towards 400 gives 333, and towards 200 gives 267.
    // At 500 ms the sprite stays at its end.
    const struct {
        int startX, endX;
        uint32_t elapsed;
        int wantX;
    } cases[] = {
        {300, 400, 0, 300},   {300, 400, 33, 333},  {300, 400, 99, 399}, {300, 400, 100, 400},
        {300, 200, 33, 267},  {300, 200, 99, 201},  {300, 200, 500, 200},
        // Truncated towards the start: 7 x 50 / 100 = 3.5.
        {300, 307, 50, 303},  {300, 293, 50, 297},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.startX << "->" << c.endX << " at " << c.elapsed);
        // A new menu for each case, so no mover of an earlier one is left.
        LayerMenu fresh(window);
        ASSERT_TRUE(fresh.CreateLayer(1, 20, 10));
        ASSERT_TRUE(fresh.FillLayer(1, 255, 255, 255, 255));
        fresh.SetNow(5000);
        // The last two arguments are the duration and the delay.
        ASSERT_TRUE(fresh.StartMove(1, 0, 0, 20, 10, c.startX, 100, c.endX, 100, 100, 0));
        fresh.SetNow(5000 + c.elapsed);
        fresh.AdvanceMovers();
        EXPECT_EQ(SpriteLeft(100), c.wantX);
        // Goes straight to the end, whatever the clock says.
        fresh.FinishMovers();
        EXPECT_EQ(SpriteLeft(100), c.endX);
        fresh.Reset();
        // Put the background back for the next case.
        for (int y = 90; y < 120; ++y)
            for (int x = 150; x < 450; ++x) PutPixel(background, x, y, Pattern(x, y));
    }
}

TEST_F(MoveFixture, ADelayHoldsTheStartAndDurationZeroEndsOnTheFirstStep) {
    menu.SetNow(1000);
    // With a delay of 40 the slide starts at 1040. At 1090 it has run 50 of its 100 ms and stands
    // halfway, at 150.
    ASSERT_TRUE(menu.StartMove(1, 0, 0, 20, 10, 100, 50, 200, 50, 100, 40));
    Step(1039);
    EXPECT_EQ(SpriteLeft(50), 100);
    EXPECT_TRUE(menu.IsMoving());
    Step(1090);
    EXPECT_EQ(SpriteLeft(50), 150);

    LayerMenu instant(window);
    ASSERT_TRUE(instant.CreateLayer(2, 20, 10));
    ASSERT_TRUE(instant.FillLayer(2, 255, 255, 255, 255));
    instant.SetNow(2000);
    // The clock stays at 2000, so the move has to count as arrived with no time passed.
    ASSERT_TRUE(instant.StartMove(2, 0, 0, 20, 10, 100, 300, 600, 300, 0, 0));
    instant.AdvanceMovers();
    EXPECT_EQ(SpriteLeft(300), 600);
    EXPECT_FALSE(instant.IsMoving());
    EXPECT_FALSE(instant.Mover(0).active) << "a move that has ended is stopped";
}

// A sprite wider than its distance, moving down and right, sweeps more than
// max(size, distance); nothing of it may stay behind once it has arrived.
TEST_F(MoveFixture, LeavesNoTrailBehindADiagonalSlide) {
    ASSERT_TRUE(menu.CreateLayer(2, 60, 40));
    ASSERT_TRUE(menu.FillLayer(2, 255, 255, 255, 255));
    menu.SetNow(0);
    ASSERT_TRUE(menu.StartMove(2, 0, 0, 60, 40, 100, 100, 130, 125, 300, 0));
    // The last step of the loop is at 289, short of 300, so the step at 400 is the one that
    // arrives.
    for (uint32_t now = 0; now <= 300; now += 17) Step(now);
    Step(400);
    const Rect end{130, 125, 190, 165};
    EXPECT_EQ(TrailPixels(end), 0);
    EXPECT_TRUE(IsSprite(PixelAt(background, 130, 125)));
    EXPECT_TRUE(IsSprite(PixelAt(background, 189, 164)));
    EXPECT_FALSE(menu.IsMoving());
}

TEST_F(MoveFixture, TwoOverlappingMoversAreRestoredBeforeEitherIsDrawn) {
    menu.SetNow(0);
    // Both movers draw layer 1 on the same rows and meet at 150 after 50 ms. Were one restored
    // after the other was drawn, it would wipe part of it or keep a piece of it.
    ASSERT_TRUE(menu.StartMove(1, 0, 0, 20, 10, 100, 200, 200, 200, 100, 0));
    ASSERT_TRUE(menu.StartMove(1, 0, 0, 20, 10, 200, 200, 100, 200, 100, 0));
    for (uint32_t now = 0; now <= 100; now += 10) Step(now);
    Step(200);
    // The rect leaves out the first sprite; the second one's 20 x 10 pixels are the 200 taken off.
    EXPECT_EQ(TrailPixels({100, 200, 120, 210}) - 200, 0) << "only the two sprites remain";
    EXPECT_TRUE(IsSprite(PixelAt(background, 100, 200)));
    EXPECT_TRUE(IsSprite(PixelAt(background, 219, 209)));
}

TEST_F(MoveFixture, RefusesWithoutALayerABackgroundOrAFreeMover) {
    const Rect source{0, 0, 20, 10};
    const LayerSize size{20, 10};
    const Point a{0, 0}, b{10, 10};
    // Each of these four calls spoils one thing in an otherwise good request.
    EXPECT_FALSE(menu.StartMover(5, &source, &size, &a, &b, 10, 0)) << "empty layer";
    EXPECT_FALSE(menu.StartMover(1, nullptr, &size, &a, &b, 10, 0));
    EXPECT_FALSE(menu.StartMover(1, &source, &size, &a, nullptr, 10, 0));
    window.background = nullptr;
    EXPECT_FALSE(menu.StartMover(1, &source, &size, &a, &b, 10, 0));
    window.background = &background;
    // Wholly off the picture there is nothing to save and nothing to see.
    const Point away{-100, -50}, further{-40, -50};
    // The sprite is 20 wide, so even at -40 its right edge is at -20. Such a move is accepted all
    // the same.
    ASSERT_TRUE(menu.StartMover(1, &source, &size, &away, &further, 10, 0));
    menu.FinishMovers();
    EXPECT_EQ(TrailPixels({}), 0);
    // The mover finished above is free again, so exactly MOVER_COUNT starts fit.
    for (int i = 0; i < MOVER_COUNT; ++i) ASSERT_TRUE(menu.StartMover(1, &source, &size, &a, &b, 10, 0));
    EXPECT_EQ(menu.FindFreeMover(), MOVER_NONE);
    EXPECT_FALSE(menu.StartMover(1, &source, &size, &a, &b, 10, 0)) << "all 32 movers are active";
    menu.Reset();
    EXPECT_EQ(menu.FindFreeMover(), 0);
    EXPECT_FALSE(menu.IsMoving());
}

// While a move runs, a pass steps it instead of the state operation.
class CountingMenu : public LayerMenu {
public:
    using LayerMenu::LayerMenu;
    // Counts only, and does not call the base operation.
    void OnRunning() override { ++runs; }
    void Run() { m_nState = MENU_STATE_RUNNING; }
    int runs = 0;
};

TEST_F(MoveFixture, APassWithAMoveRunningLeavesTheStateAlone) {
    CountingMenu counting(window);
    // Run comes after Open and sets the running state directly, without the opening passes.
    counting.Open();
    counting.Run();
    ASSERT_TRUE(counting.CreateLayer(1, 20, 10));
    ASSERT_TRUE(counting.FillLayer(1, 255, 255, 255, 255));
    counting.SetNow(0);
    ASSERT_TRUE(counting.StartMove(1, 0, 0, 20, 10, 0, 0, 100, 0, 50, 0));
    const size_t flushes = window.repaints.size();
    // Five passes, at 0, 10, 20, 30 and 40, all before the move's end at 50.
    for (uint32_t now = 0; now < 50; now += 10) EXPECT_TRUE(counting.Update(now, {}));
    EXPECT_EQ(counting.runs, 0);
    EXPECT_EQ(window.repaints.size() - flushes, 5u) << "every step flushes";
    // The pass that ends the move still belongs to it; the state operation first runs in the next
    // one.
    EXPECT_TRUE(counting.Update(50, {})) << "the last step draws the end";
    EXPECT_EQ(counting.runs, 0);
    EXPECT_TRUE(counting.Update(60, {}));
    EXPECT_EQ(counting.runs, 1);
}

}  // namespace
