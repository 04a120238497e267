#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_code_table.h"
#include "graphics/number_format.h"
#include "graphics/screen.h"
#include "tests/graphics/stage_fixture.h"
#include "tests/graphics/text_fixture.h"

namespace {

// The two-byte character a one-byte code stands for.
std::string CodeChar(uint8_t code) { return std::string(reinterpret_cast<const char*>(TextCodeTable[code]), 2); }

// Couples a screen to the fake window as a stage and adds the comparison helpers. An assertion
// that fails inside a helper leaves only that helper, and the test goes on.
class StageText : public testing::Test {
protected:
    void SetUp() override {
        m_Window.m_pScreen = &m_Screen;
        ASSERT_TRUE(m_Screen.Init());
    }
    // The same text drawn straight with the stage font, for comparing placements.
    std::unique_ptr<CSurface> Twin(int32_t x, int32_t y, std::string_view text, ColorRef colour, int32_t size = 16,
                                   bool bold = true) {
        auto s = FilledSurface(SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 0);
        s->DrawText(x, y, colour, StageFont(size, bold), size, text, false);
        return s;
    }
    // Compares all four bytes of each pixel. The loops follow the size of a, so b must be at least
    // as large.
    static void ExpectSamePixels(const CSurface& a, const CSurface& b) {
        for (int y = 0; y < a.Height(); ++y)
            ASSERT_EQ(std::memcmp(a.Row(y), b.Row(y), size_t(a.Width()) * 4), 0) << "row " << y;
    }
    // Declared first, so it is constructed before the window and the screen and destroyed after
    // them.
    TextGlobals m_Globals;
    FakeStageWindow m_Window;
    CScreen m_Screen{&m_Window};
};

TEST_F(StageText, FontSizesStayWithinOneTo256) {
    struct SizeCase {
        int32_t set, want;
    };
    for (const auto c : {SizeCase{0, 16}, SizeCase{-3, 16}, SizeCase{1, 1}, SizeCase{256, 256}, SizeCase{257, 256},
                         SizeCase{1 << 30, 256}, SizeCase{24, 24}}) {
        SCOPED_TRACE(c.set);
        // Back to 16 before each case, so that 0 and -3 can be seen to leave the size as it was,
        // whatever the case before had set.
        m_Screen.SetFontSize(16);
        m_Screen.SetFontSize(c.set);
        EXPECT_EQ(m_Screen.FontSize(), c.want);
    }
}

TEST_F(StageText, BlocksWrapIntoLinesTwoPixelsApartAndRepaintWhatTheyCover) {
    m_Screen.ShowSlot(0, 10, 5);
    m_Window.m_Repaints.clear();
    const std::string text(35, 'H');
    m_Screen.DrawTextBlock(0, 40, 30, text);
    ASSERT_EQ(m_Window.m_Repaints.size(), 1u);
    // Two lines (30 and 5 bytes) of height 16 + 2, from 2 left and above to 2 beyond, in window coordinates.
    const Rect painted = m_Window.m_Repaints[0];
    // Works out to (28, 23) to (288, 63). The width is 16 characters of 16 pixels, although the
    // longer line holds only 30 one-byte characters.
    EXPECT_EQ(painted, (Rect{40 - 2 - 10, 30 - 2 - 5, 40 + 16 * 16 + 2 - 10, 30 + 2 * 18 + 2 - 5}));
    CSurface& slot = *m_Screen.GetSlot(0);
    const InkBox ink = InkOn(slot, 0);
    // Ink is measured in slot coordinates, so the view origin (10, 5) is added back to the window
    // rectangle.
    EXPECT_GE(ink.box.left, painted.left + 10);
    EXPECT_LE(ink.box.right, painted.right + 10);
    EXPECT_GE(ink.box.top, painted.top + 5);
    EXPECT_LE(ink.box.bottom, painted.bottom + 5);
    // Line by line it is the stage font's text at y + 18 k, in the default white.
    auto twin = Twin(40, 30, std::string(30, 'H'), MakeRgb(255, 255, 255));
    twin->DrawText(40, 48, MakeRgb(255, 255, 255), StageFont(16, true), 16, std::string(5, 'H'), false);
    ExpectSamePixels(slot, *twin);
}

TEST_F(StageText, BlocksOnHiddenOrMissingSlotsPaintNothing) {
    ASSERT_TRUE(m_Screen.CreateSlot(3, 100, 40));
    m_Screen.ShowSlot(0, 0, 0);
    m_Window.m_Repaints.clear();
    m_Screen.DrawTextBlock(3, 0, 0, "abc");
    m_Screen.DrawTextBlock(7, 0, 0, "abc");
    // A view with a null data pointer and an empty literal are separate cases, and neither may
    // repaint even though slot 0 is shown.
    m_Screen.DrawTextBlock(0, 0, 0, std::string_view());
    m_Screen.DrawTextBlock(0, 0, 0, "");
    EXPECT_TRUE(m_Window.m_Repaints.empty());
    EXPECT_GT(InkOn(*m_Screen.GetSlot(3), 0).count, 0) << "a slot not shown is drawn all the same";
    EXPECT_EQ(InkOn(*m_Screen.GetSlot(0), 0).count, 0);
}

TEST_F(StageText, TextAtAPointAnswersItsRectangle) {
    CSurface* slot = m_Screen.GetSlot(1);
    Rect r{};
    struct RefusalCase {
        CSurface* surface;
        const char* text;
        Rect* out;
    };
    // Each case has exactly one null argument, so each check is tested by itself.
    for (const auto c : {RefusalCase{nullptr, "a", &r}, RefusalCase{slot, nullptr, &r}, RefusalCase{slot, "a", nullptr}})
        EXPECT_FALSE(m_Screen.DrawTextAt(c.surface, 5, 5, c.text, false, c.out, 16, 0xFF0000, false));
    struct AtCase {
        int32_t size;
        bool bold;
        Rect want;
    };
    // One single-byte character and one two-byte character, three bytes in all. The rectangle is
    // three times the size wide: 60 at size 20, 36 at size 12.
    const char* text = "A\x82\xA0";
    for (const auto c : {AtCase{20, false, {7, 9, 7 + 60, 9 + 20}}, AtCase{12, true, {7, 9, 7 + 36, 9 + 12}},
                         AtCase{400, false, {7, 9, 7 + 3 * 256, 9 + 256}}}) {
        SCOPED_TRACE(c.size);
        slot->Clear(0, 0, 0);
        ASSERT_TRUE(m_Screen.DrawTextAt(slot, 7, 9, text, false, &r, c.size, 0x112233, c.bold));
        EXPECT_EQ(r, c.want);
        // Size 400 is drawn as 256, so the twin needs the same limit to match.
        const int32_t size = std::min(c.size, 256);
        ExpectSamePixels(*slot, *Twin(7, 9, text, MakeRgb(0x11, 0x22, 0x33), size, c.bold));
    }
}

TEST_F(StageText, TheTextStreamDrawsAlongOneLineAndRepaintsIt) {
    m_Screen.ShowSlot(0, 4, 3);
    m_Window.m_Repaints.clear();
    // 0xFF opens a run of one-byte codes and 0x00 closes it. The second 0x00 stands where a
    // command would and ends the stream, so 0x43 is not drawn although it lies within the given
    // size.
    const uint8_t stream[] = {0xFF, 0x41, 0x42, 0x00, 0x00, 0xFF, 0x43, 0x00};
    m_Screen.DrawTextStream(0, 50, 40, stream, sizeof stream);
    ASSERT_EQ(m_Window.m_Repaints.size(), 1u);
    // Two characters of 16 pixels from x 50 with a margin of 2, less the view origin (4, 3): (44,
    // 35) to (80, 55).
    EXPECT_EQ(m_Window.m_Repaints[0], (Rect{48 - 4, 38 - 3, 50 + 32 + 2 - 4, 40 + 16 + 2 - 3}));
    ExpectSamePixels(*m_Screen.GetSlot(0), *Twin(50, 40, CodeChar(0x41) + CodeChar(0x42), MakeRgb(255, 255, 255)));
}

TEST_F(StageText, StreamColoursStayAndNumbersComeFromTheVariables) {
    // The fake window answers 0 for variables that are not set, so -5 on the slot proves that
    // variable 7 was read.
    m_Window.m_Vars[7] = -5;
    m_Screen.SetFontSize(20);
    m_Screen.SetFontStyle(false, false);
    // Colour, then variable 7 in three full-width positions, then a run.
    const uint8_t stream[] = {0x01, 200, 100, 50, 0x0A, 7, 0, 3, 0, 0, 0xFF, 0x41, 0x00};
    m_Screen.DrawTextStream(1, 10, 10, stream, sizeof stream);
    EXPECT_EQ(m_Screen.TextColour(), MakeRgb(200, 100, 50));
    const std::string number = FormatNumberText(-5, 3, false, false, 0);
    auto twin = Twin(10, 10, number + CodeChar(0x41), MakeRgb(200, 100, 50), 20, false);
    ExpectSamePixels(*m_Screen.GetSlot(1), *twin);
    // A later block draws in the colour the stream left.
    m_Screen.GetSlot(1)->Clear(0, 0, 0);
    m_Screen.DrawTextBlock(1, 10, 10, "ok");
    ExpectSamePixels(*m_Screen.GetSlot(1), *Twin(10, 10, "ok", MakeRgb(200, 100, 50), 20, false));
}

TEST_F(StageText, TheFixedAdvanceSwitchHoldsOnlyWhileTheStreamDraws) {
    TextGlobals language(1, 0);
    CFont font;
    font.CreateStage(16, true, false);
    const int32_t measured = font.MeasureChar('i') * 2;
    struct SwitchCase {
        std::vector<uint8_t> stream;
        int32_t wantAdvance;
    };
    // Each 0x02 flips the switch: one gives 'i' half the font size, 2 * 8 = 16 for the pair, and
    // two cancel out, so the measured widths count again.
    const SwitchCase cases[] = {
        {{0xFF, 0x7F, 'i', 0x7F, 'i', 0x00}, measured},
        {{0x02, 0xFF, 0x7F, 'i', 0x7F, 'i', 0x00}, 16},
        {{0x02, 0x02, 0xFF, 0x7F, 'i', 0x7F, 'i', 0x00}, measured},
    };
    m_Screen.ShowSlot(0, 0, 0);
    for (const auto& c : cases) {
        m_Window.m_Repaints.clear();
        m_Screen.DrawTextStream(0, 100, 100, c.stream.data(), c.stream.size());
        ASSERT_EQ(m_Window.m_Repaints.size(), 1u);
        // The right edge is the start at 100, the total advance and the margin of 2, so the fixed
        // case ends at 118.
        EXPECT_EQ(m_Window.m_Repaints[0].right, 100 + c.wantAdvance + 2);
        // The switch is a global. If a stream left it on, the next case would start from the wrong
        // state.
        EXPECT_EQ(theFixedAdvance, 0);
    }
}

}  // namespace
