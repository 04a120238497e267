// The message window under the player's keys and mouse in the real program on
// the headless host: Enter and skipping end a click wait, a message of several
// lines reveals them side by side, and the backlog holds the game's first
// message. What is checked is what the frame shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "state/var_array.h"
#include "tests/e2e/play_test.h"
#include "ui/layer/sys_menu_manager.h"

namespace {

// The demo's window 0: the frame at (20, 420), the text area from (150, 16), 24-pixel text.
constexpr int TEXT_LEFT = 170, LINE1_TOP = 438, LINE2_TOP = 468, LINE_HEIGHT = 24;
constexpr uint32_t GIVE_UP_MS = 30000;
const Rect LINE1{TEXT_LEFT, LINE1_TOP, 760, LINE1_TOP + LINE_HEIGHT};
const Rect LINE2{TEXT_LEFT, LINE2_TOP, 760, LINE2_TOP + LINE_HEIGHT};

bool IsGreen(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return g > r + 60 && g > b + 60;
}

class MessageInputTest : public PlayTest {
protected:
    void SetUp() override { InstallDemoFrom(TM_DEMO_DIR); }
    // The demo's pictures and setup with a first scenario of the test's own.
    void ReplaceStart(std::string_view source) {
        AddStart(source);
        m_bOwnStart = true;
    }
    bool Play(const std::function<void()>& beforePass) {
        return PlayToTheEnd([&] {
            if (Now() > GIVE_UP_MS) Close();
            // The demo's story begins once the title screen's start button is pressed.
            if (m_closing || (!m_bOwnStart && !StartFromTheTitle(m_host, m_bTitleClicked))) return;
            if (theMainWnd && theMainWnd->m_pEngine && theMainWnd->m_pMsgWindowSet) beforePass();
        });
    }

    bool m_bTitleClicked = false;
    bool m_bOwnStart = false;
};

// One input that should end a click wait: Enter, Ctrl held, skip mode, a click.
class WaitEndTest : public MessageInputTest, public testing::WithParamInterface<const char*> {};
class LinesWaitEndTest : public WaitEndTest {};

// The demo's first message waits after its first line; each input goes on to its second line.
TEST_P(WaitEndTest, EndsTheFirstMessagesWait) {
    bool sent = false;
    int line2AtWait = -1, line2After = 0;
    ASSERT_TRUE(Play([&] {
        if (!InPrologue() || Engine().CurrentMessageId() != 0) {
            if (sent) Close();
            return;
        }
        if (!sent) {
            if (Window0().PrintState() != PRINT_WAIT) return;
            line2AtWait = Count(LINE2, IsWhite);
            Input(50, GetParam());
            sent = true;
            return;
        }
        // The first message is still on the screen: its second line shows.
        line2After = std::max(line2After, Count(LINE2, IsWhite));
        if (line2After > 100) Close();
    })) << testing::PrintToString(m_host.MessageLog());
    ASSERT_TRUE(sent) << "the first message never waited";
    EXPECT_EQ(line2AtWait, 0);
    EXPECT_GT(line2After, 100) << "the wait did not end";
}

// Two lines of one message, each with a page of its own on line 1; the frame ends the lines.
const std::string LINES_START = R"(
    set_flag_count 10
    set_var_count 10
    create_slot 1, 800, 600
    load_image 1, "bg01.kkp"
    show_slot 0, 0, 0
    slot_op 7, 1, 0, 0, 800, 600, 100, 0, 0
)" + DemoWindowLines(4) + R"(
    line_text 0, 1, "ABCDEFGH{nl}IJ"
    line_text 0, 2, "KLMN"
    line_text 0, 0, "{end}"
    set_var 1, 1
loop:
    wait 1000
    goto loop
)";

TEST_F(MessageInputTest, TheLinesOfAMessageRevealSideBySide) {
    ReplaceStart(LINES_START);
    std::vector<std::pair<int, int>> shown;  // white pixels of lines 1 and 2, frame by frame
    ASSERT_TRUE(Play([&] {
        const std::pair<int, int> now{Count(LINE1, IsWhite), Count(LINE2, IsWhite)};
        if (shown.empty() || shown.back() != now) shown.push_back(now);
        if (Window0().PrintState() == PRINT_LINES_WAIT) Close();
    })) << testing::PrintToString(m_host.MessageLog());
    ASSERT_FALSE(shown.empty());
    const auto [line1Final, line2Final] = shown.back();
    ASSERT_GT(line1Final, 100) << "the first page never showed";
    ASSERT_GT(line2Final, 50);
    EXPECT_GT(shown.size(), 6u) << "the lines were revealed step by step";
    // Line 2, half as long, is whole while line 1 is still being revealed.
    bool line2WholeFirst = false;
    for (const auto& [line1, line2] : shown) line2WholeFirst = line2WholeFirst || (line2 == line2Final && line1 < line1Final);
    EXPECT_TRUE(line2WholeFirst);
}

// The wait of a page of lines ends on a release or while Ctrl is held.
TEST_P(LinesWaitEndTest, EndsTheWaitOfAPageOfLines) {
    ReplaceStart(LINES_START);
    bool sent = false;
    int line2AtWait = 0, line1After = 0, line2After = -1;
    ASSERT_TRUE(Play([&] {
        if (!sent) {
            if (Window0().PrintState() != PRINT_LINES_WAIT) return;
            line2AtWait = Count(LINE2, IsWhite);
            Input(50, GetParam());
            sent = true;
            return;
        }
        // The second page: line 1 goes on, line 2 had all its text on the first.
        if (Window0().PrintState() != PRINT_IDLE) return;
        line1After = Count(LINE1, IsWhite);
        line2After = Count(LINE2, IsWhite);
        Close();
    })) << testing::PrintToString(m_host.MessageLog());
    ASSERT_TRUE(sent) << "the first page never waited";
    EXPECT_GT(line2AtWait, 50);
    EXPECT_GT(line1After, 20) << "the second page was not shown";
    EXPECT_EQ(line2After, 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, WaitEndTest,
                         testing::Values("key RETURN", "keydown CONTROL", "command 32802", "click 400 500"));
INSTANTIATE_TEST_SUITE_P(Inputs, LinesWaitEndTest, testing::Values("key RETURN", "keydown CONTROL", "click 400 500"));

// The demo's choice: its items stand on their background colour (the demo's
// window blue), and a press on one item released on the other chooses nothing.
TEST_F(MessageInputTest, AChoiceShowsItsBackgroundsAndNeedsPressAndReleaseOnOneItem) {
    constexpr int OP_SELECT = 0x18;
    int step = 0;
    uint32_t lastClick = 0, releasedAt = 0;
    uint32_t besideText = 1;
    bool stillChoosing = false;
    int32_t chosen = -5;
    ASSERT_TRUE(Play([&] {
        if (!InPrologue()) return;
        const int32_t state = Engine().GetState();
        switch (step) {
        case 0:  // clicked on through the first two messages
            if (state == OP_SELECT && Window0().SelectMode() == SELECT_MOUSE) {
                // Right of the first item's text, inside its rectangle (170, 446)-(570, 476).
                besideText = m_host.Frame()[size_t(470) * 800 + 550] & 0xFFFFFF;
                Input(50, "down 300 460");
                Input(100, "move 300 500");
                Input(150, "up 300 500");
                releasedAt = Now() + 150;
                ++step;
            } else if (TimeToClickOn(lastClick)) {
                Input(40, "click 400 500");
            }
            return;
        case 1:
            if (Now() < releasedAt + 300) return;
            stillChoosing = state == OP_SELECT;
            Input(50, "click 300 500");
            ++step;
            return;
        default:
            if (state == OP_SELECT) return;
            chosen = Engine().Vars().Get(10);
            Close();
        }
    })) << testing::PrintToString(m_host.MessageLog());
    ASSERT_EQ(step, 2) << "the choice never came";
    // The demo's normal item background, 58, 66, 104.
    for (int shift : {16, 8, 0})
        EXPECT_NEAR(int(besideText >> shift & 0xFF), int(0x3A4268u >> shift & 0xFF), 2)
            << "the item's background is not shown";
    EXPECT_TRUE(stillChoosing) << "a press on one item and a release on the other chose";
    EXPECT_EQ(chosen, 1) << "a click on the second item chooses it";
}

// The backlog opened at the third message and taken to its top shows the first
// message (it has no voice, so no speaker icon), then the second with its icon.
TEST_F(MessageInputTest, TheBacklogHoldsTheFirstMessage) {
    int step = 0;
    uint32_t lastClick = 0, homeAt = 0;
    int top = -1, topIcon = -1, second = -1, secondIcon = -1;
    const auto placeText = [](int k) { return Rect{144, 28 + 112 * k, 700, 128 + 112 * k}; };
    const auto placeIcon = [](int k) { return Rect{52, 28 + 112 * k, 132, 128 + 112 * k}; };
    const auto backlog = [] { return theMainWnd->m_pMenuMgr->Menu(MENU_BACKLOG); };
    ASSERT_TRUE(Play([&] {
        if (!InPrologue()) return;
        const int32_t state = Engine().GetState();
        switch (step) {
        case 0:  // clicked on through the first two messages and the choice
            if (state == CScenarioEngine::WAIT_INPUT && Engine().CurrentMessageId() >= 2) {
                Input(50, "wheel 120");
                ++step;
            } else if (Now() > lastClick + 300 &&
                       (state == CScenarioEngine::WAIT_INPUT || state == 0x18 || Window0().PrintState() == PRINT_WAIT)) {
                lastClick = Now();
                Input(40, state == 0x18 ? "click 300 460" : "click 400 500");
            }
            return;
        case 1:
            if (!backlog() || !backlog()->IsActive() || backlog()->State() != MENU_STATE_RUNNING) return;
            Input(50, "key HOME");
            homeAt = Now();
            ++step;
            return;
        case 2:  // Home shows the oldest entries from the top place
            if (Now() > homeAt + 300) ++step;
            return;
        default:
            top = Count(placeText(0), IsWhite);
            topIcon = Count(placeIcon(0), IsGreen);
            second = Count(placeText(1), IsWhite);
            secondIcon = Count(placeIcon(1), IsGreen);
            Close();
        }
    })) << testing::PrintToString(m_host.MessageLog());
    ASSERT_EQ(step, 3) << "the backlog did not open";
    EXPECT_GT(top, 100) << "the first message's text";
    EXPECT_EQ(topIcon, 0) << "the first message has no voice";
    EXPECT_GT(second, 100);
    EXPECT_GT(secondIcon, 1000) << "the second message's speaker";
}

}  // namespace
