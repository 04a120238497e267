#include <gtest/gtest.h>

#include "core/virtual_keys.h"
#include "tests/app/input_fixture.h"
#include "tools/images/kkd_writer.h"

namespace {

using ClickAreasTest = InputFixture;

// Six areas in two rows, each enabled by variable 10 + its number:
//   0 (100..200)  1 (300..400)  2 (500..600)    rows 100..150
//   3             4             5               rows 300..350
// then a poll that takes the count.
constexpr const char* GRID = R"(
    set_var_count 99
    fill_vars 10, 15, 1
    define_click_area 0, 100, 100, 200, 150, 1, 10, 255, 0, 0
    define_click_area 1, 300, 100, 400, 150, 1, 11, 0, 255, 0
    define_click_area 2, 500, 100, 600, 150, 1, 12, 0, 0, 255
    define_click_area 3, 100, 300, 200, 350, 1, 13, 255, 0, 0
    define_click_area 4, 300, 300, 400, 350, 1, 14, 255, 0, 0
    define_click_area 5, 500, 300, 600, 350, 1, 15, 255, 0, 0
    run_click_areas 80, 81, 6, 0
    wait 100000000
)";

// Valid for areas 0 to 5. Area 4 is column 1, row 1, which gives (350, 325), the middle of its
// rectangle.
Point Centre(int area) { return {150 + 200 * (area % 3), 125 + 200 * (area / 3)}; }

TEST_F(ClickAreasTest, HitTestTakesTheFirstEnabledAreaInsideItsEdges) {
    Start(GRID);
    ASSERT_EQ(Areas().Count(), 6) << "the poll took the count";
    // This record covers the whole 800x600 screen, so a search that ran past the count would
    // answer 6 for the misses below.
    Areas().Area(6).rect = {0, 0, 800, 600};  // beyond the count: never hit
    // The left and top edges belong to an area, the right and bottom ones do not: (100, 100) and
    // (199, 149) hit area 0, while (200, 125) and (150, 150) miss it.
    struct Case {
        Point pt;
        int want;
    } cases[] = {
        {{100, 100}, 0}, {{199, 149}, 0}, {{200, 125}, -1}, {{150, 150}, -1}, {{99, 125}, -1},
        {{350, 125}, 1}, {{599, 349}, 5}, {{-1, -1}, -1},   {{800, 125}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Areas().HitTest(c.pt), c.want) << c.pt.x << "," << c.pt.y;

    Engine().Vars().Set(10, 0);
    EXPECT_EQ(Areas().HitTest({150, 125}), -1) << "a disabled area is not hit";
    // Area 1 now lies exactly over area 0, so the lowest enabled number decides: 1 while variable
    // 10 is 0, and 0 once it is set again.
    Areas().Area(1).rect = {100, 100, 200, 150};
    EXPECT_EQ(Areas().HitTest({150, 125}), 1) << "the next one under it is";
    Engine().Vars().Set(10, 1);
    EXPECT_EQ(Areas().HitTest({150, 125}), 0) << "number order";
}

TEST_F(ClickAreasTest, ChoiceMapBytesHitAreasAndItsZerosHitAreaZero) {
    // A 4x2 map image at (700, 500): bytes 3 3 5 0 / 0 0 0 0.
    std::vector<uint8_t> pixels{3, 3, 5, 0, 0, 0, 0, 0};
    m_game.AddFile("KKD/MAP.kkd", WriteKkd(4, 2, GreyPalette(), LzssLiteralOnly(pixels)));
    Start(std::string(GRID) + "\n");
    // The image's corner goes to (700, 500), so the byte 5 at pixel (2, 0) answers for the screen
    // point (702, 500).
    ASSERT_TRUE(Areas().Map().Load(*theMainWnd->m_pImageSet, "MAP", 700, 500)) << m_program.Messages();
    const struct {
        Point pt;
        int want;
    } cases[] = {
        {{700, 500}, 3}, {{701, 500}, 3}, {{702, 500}, 5}, {{703, 500}, 0}, {{700, 501}, 0},
        {{10, 10}, 0},  // untouched bytes are 0 too, so area 0 takes them
        {{350, 125}, 0},  // area 0 comes first, even over another's rectangle
        {{800, 500}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Areas().HitTest(c.pt), c.want) << c.pt.x << "," << c.pt.y;
}

TEST_F(ClickAreasTest, ArrowKeysMoveTheChoiceToTheNearestAreaAndWrap) {
    struct Case {
        const char* why;
        int from;  // the area under the cursor when the key goes down; -1 none
        int key;
        int disabled;  // an area switched off, or -1
        int want;
    } cases[] = {
        {"left", 1, VK_LEFT, -1, 0},
        {"left wraps to the rightmost of the row", 0, VK_LEFT, -1, 2},
        {"right", 0, VK_RIGHT, -1, 1},
        {"right wraps", 2, VK_RIGHT, -1, 0},
        {"down", 1, VK_DOWN, -1, 4},
        {"up", 4, VK_UP, -1, 1},
        {"down wraps to the top", 4, VK_DOWN, -1, 1},
        {"a disabled area is passed over", 0, VK_RIGHT, 1, 2},
        {"and not wrapped to", 1, VK_LEFT, 0, 2},
        {"no choice yet: the default, area 0", -1, VK_DOWN, -1, 0},
        {"the default disabled: the next one below it, wrapping", -1, VK_LEFT, 0, 5},
        {"the default disabled: the next one above it", -1, VK_RIGHT, 0, 1},
    };
    Start(GRID);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Variables 10 to 15 switch areas 0 to 5. All six are rewritten for each case, so nothing
        // stays disabled from the one before; a disabled value of -1 matches no index and leaves
        // all of them on.
        for (int i = 0; i < 6; ++i) Engine().Vars().Set(10 + i, i != c.disabled);
        Move({1, 1});  // the mouse takes the choice back
        // (700, 550) lies in none of the six rectangles, so a case with from = -1 presses its key
        // with no area under the cursor.
        Move(c.from >= 0 ? Centre(c.from) : Point{700, 550});
        Deliver(platform::EventType::KeyDown, c.key);
        // Both values are read while the key is still down, and they have to agree: the key's own
        // choice is also the current one.
        EXPECT_EQ(Areas().GetCurrentChoice(), c.want);
        EXPECT_EQ(Areas().KeyChoice(), c.want);
        Deliver(platform::EventType::KeyUp, c.key);
    }
}

TEST_F(ClickAreasTest, EqualEdgesGoToTheLaterArea) {
    Start(GRID);
    // Area 3 moved up beside 0, sharing its left edge and some of its height.
    Areas().Area(3).rect = {100, 120, 200, 170};
    // Area 1 covers rows 100..150, which overlap both area 0 and the moved area 3 (120..170). Both
    // candidates span 100..200, so a left move finds a tie, and number 3 wins it.
    Move(Centre(1));
    Key(VK_LEFT);
    EXPECT_EQ(Areas().GetCurrentChoice(), 3);
}

// A move takes the link of the current area, and while the target is disabled goes on to that
// target's alternative. In the second case area 0 links to 2, which is off, and 2's alternative
// leads to 5. In the fourth, 2 names itself, so the limit on tries has to end the search.
TEST_F(ClickAreasTest, LinkedMovesFollowAlternativesAndStopAtDeadEnds) {
    struct Case {
        const char* why;
        int right0, right2of2, right2of1;  // links: 0's right, 2's and 1's alternative right
        int disabled1, disabled2;
        int want;
    } cases[] = {
        {"the link beats the geometry", 4, 0, 0, -1, -1, 4},
        {"a disabled target: its alternative", 2, 5, 0, -1, 2, 5},
        {"alternatives that come back: no move", 1, 0, 0, 1, -1, 0},
        {"alternatives that loop elsewhere: no move after 64 tries", 2, 2, 0, -1, 2, 0},
        {"no neighbour (-1): no move", -1, 0, 0, -1, -1, 0},
        {"a link past the areas: no move", 100, 0, 0, -1, -1, 0},
    };
    Start(GRID);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        for (int i = 0; i < 6; ++i) Engine().Vars().Set(10 + i, i != c.disabled1 && i != c.disabled2);
        // The cases share one started script, so links left by an earlier case would otherwise
        // lead this one astray.
        for (int i = 0; i < 6; ++i) Areas().Nav(i) = {};
        // Only area 0 is given defined = 1; the alternatives of areas 1 and 2 are followed without
        // it.
        Areas().Nav(0).defined = 1;
        // A link is stored as a signed byte, which holds both -1 and 100 unchanged.
        Areas().Nav(0).links[ChoiceNavRec::RIGHT] = int8_t(c.right0);
        Areas().Nav(2).links[ChoiceNavRec::RIGHT_2] = int8_t(c.right2of2);
        Areas().Nav(1).links[ChoiceNavRec::RIGHT_2] = int8_t(c.right2of1);
        // The key of the case before may have moved the choice away while the mouse stayed on area
        // 0. Leaving and coming back makes area 0 the choice again.
        Move({1, 1});
        Move(Centre(0));
        Key(VK_RIGHT);
        EXPECT_EQ(Areas().GetCurrentChoice(), c.want);
    }
}

TEST_F(ClickAreasTest, DefaultChoicesOutOfRangeStartFromTheFirstArea) {
    struct Case {
        int defaultChoice, key, want;
    } cases[] = {
        {4, VK_DOWN, 4},
        {-5, VK_DOWN, 0},   // a negative default names no area
        {-63, VK_UP, 0},
        {63, VK_UP, 5},     // beyond the count: the next enabled one below it
        {63, VK_DOWN, 0},   // or above it, wrapping
    };
    Start(GRID);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.defaultChoice);
        Areas().SetDefaultChoice(c.defaultChoice);
        Move({1, 1});
        // No area is under the cursor here, so the key has to start from the default choice. With
        // 4, an enabled area, the default itself is chosen, not its neighbour.
        Move({700, 550});
        Key(c.key);
        EXPECT_EQ(Areas().GetCurrentChoice(), c.want);
    }
    Areas().SetDefaultChoice(4);
    // -1 works as an order to clear the current choice, not as a value to store, so the 4 set just
    // before has to survive it.
    Areas().SetDefaultChoice(-1);
    EXPECT_EQ(Areas().GetDefaultChoice(), 4) << "-1 keeps the default";
    EXPECT_EQ(Areas().GetCurrentChoice(), -1) << "and clears the current choice";
}

}  // namespace
