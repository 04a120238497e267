// The demo's story played headless: the first message revealed up to its click
// wait, the choice chosen with the arrow keys and Enter, Ctrl skipping the
// messages, auto mode waiting for a voice to end, and the wheel looking back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/screen.h"
#include "state/flag_array.h"
#include "state/var_array.h"
#include "sound/sound_device.h"
#include "sound/sound_slots.h"
#include "sound/sound_system.h"
#include "tests/e2e/play_test.h"
#include "ui/layer/sys_menu_manager.h"

namespace {

// Where the demo puts window 0 and its text: the frame at (20, 420), the text area from (150, 16).
constexpr int TEXT_LEFT = 170, LINE1_TOP = 438, LINE2_TOP = 468, LINE_HEIGHT = 24;
constexpr int OP_MESSAGE = 0x2b, OP_SELECT = 0x18;
bool IsYellow(uint32_t p) { return (p >> 16 & 0xFF) >= 0xF0 && (p >> 8 & 0xFF) >= 0xF0 && (p & 0xFF) < 0x40; }

class StoryTest : public PlayTest {
protected:
    void SetUp() override { InstallDemoFrom(TM_DEMO_DIR); }
    // The demo played past its title screen: inPrologue sees every pass of its
    // prologue until the run closes, after 30 s at the latest.
    bool Play(const std::function<void()>& inPrologue) {
        return PlayToTheEnd([&] {
            // The story begins once the title screen's start button is pressed.
            StartFromTheTitle(m_host, m_bTitleClicked);
            if (Now() > 30000) Close();
            if (!InPrologue() || m_closing) return;
            inPrologue();
        });
    }
    // A pass that goes on through the prologue's waits, at most one every
    // 300 ms, by atWait, then takes the choice's first item by choose and
    // notes the item chosen.
    std::function<void()> ToTheFirstItem(const std::function<void()>& atWait, const std::function<void()>& choose,
                                          int32_t& chosen) {
        return [this, atWait, choose, &chosen, choosing = false, lastWait = uint32_t(0)]() mutable {
            const int32_t state = Engine().GetState();
            if (state == OP_SELECT && !choosing) {
                choosing = true;
                choose();
            } else if (choosing && state != OP_SELECT) {
                chosen = Engine().Vars().Get(10);
                Close();
            } else if (!choosing && TimeToClickOn(lastWait)) {
                atWait();
            }
        };
    }

    bool m_bTitleClicked = false;
};

TEST_F(StoryTest, TheFirstMessageRevealsToItsWaitAndTheChoiceGoesByKeys) {
    int step = 0;
    uint32_t shownAtWait = 0, shownAtEnd = 0;
    int line1AtWait = 0, line2AtWait = -1, line2AtEnd = 0;
    int item0White = 0, item0Yellow = -1, item1Yellow = 0;
    int32_t chosen = -5;
    bool walked = true, stayed = false;
    const Rect line1{TEXT_LEFT, LINE1_TOP, 740, LINE1_TOP + LINE_HEIGHT};
    const Rect line2{TEXT_LEFT, LINE2_TOP, 740, LINE2_TOP + LINE_HEIGHT};
    const auto item = [](int i) { return Rect{170, 446 + 40 * i, 570, 476 + 40 * i}; };
    const auto pass = [&] {
        const int32_t state = Engine().GetState();
        switch (step) {
        case 0:  // the first line, then its click wait
            if (state != OP_MESSAGE || Window0().PrintState() != PRINT_WAIT) return;
            shownAtWait = Window0().ShownChars();
            line1AtWait = Count(line1, IsWhite);
            line2AtWait = Count(line2, IsWhite);
            Input(50, "click 400 500");
            ++step;
            return;
        case 1:  // the whole first message, and the engine waiting for the player
            if (state != CScenarioEngine::WAIT_INPUT) return;
            shownAtEnd = Window0().ShownChars();
            line2AtEnd = Count(line2, IsWhite);
            Input(50, "click 400 500");
            ++step;
            return;
        case 2:  // the second message; the pointer then rests on the first item
            if (state != CScenarioEngine::WAIT_INPUT || Engine().CurrentMessageId() != 1) return;
            Input(50, "click 400 460");
            ++step;
            return;
        case 3:
            if (state != OP_SELECT) return;
            Input(100, "key DOWN");
            ++step;
            return;
        case 4:
            if (!Window0().Item(1).bHighlighted) return;
            item0White = Count(item(0), IsWhite);
            item0Yellow = Count(item(0), IsYellow);
            item1Yellow = Count(item(1), IsYellow);
            Input(50, "key RETURN");
            ++step;
            return;
        default:  // the branch's message, after the flag of the branch
            if (state != CScenarioEngine::WAIT_INPUT) return;
            chosen = Engine().Vars().Get(10);
            walked = Engine().Flags().Get(1);
            stayed = Engine().Flags().Get(2);
            Close();
        }
    };
    ASSERT_TRUE(Play(pass)) << testing::PrintToString(m_host.MessageLog());
    ASSERT_EQ(step, 5) << "the story stopped before the choice was made";
    // Twelve full-width characters before the wait, fourteen more after it.
    EXPECT_EQ(shownAtWait, 24u);
    EXPECT_EQ(shownAtEnd, 24u + 28u);
    EXPECT_GT(line1AtWait, 100) << "the first line is drawn in white";
    EXPECT_EQ(line2AtWait, 0) << "nothing of the second line before the click";
    EXPECT_GT(line2AtEnd, 100);
    EXPECT_GT(item0White, 100) << "the first item in its normal colour";
    EXPECT_EQ(item0Yellow, 0);
    EXPECT_GT(item1Yellow, 100) << "the second item highlighted after Down";
    EXPECT_EQ(chosen, 1) << "Enter chose the highlighted item";
    EXPECT_FALSE(walked);
    EXPECT_TRUE(stayed);
}

TEST_F(StoryTest, AClickOnAnItemChoosesIt) {
    int32_t chosen = -5;
    // The first item lies at (170, 446)-(570, 476).
    const auto pass = ToTheFirstItem([&] { Input(40, "click 400 500"); }, [&] { Input(100, "click 300 460"); }, chosen);
    ASSERT_TRUE(Play(pass)) << testing::PrintToString(m_host.MessageLog());
    EXPECT_EQ(chosen, 0);
}

// A touchpad's tap: the press and its release at the same moment, with no
// pause between them. Each one ends the wait it meets: the window's own wait
// inside the first message, the engine's waits after each message, and the
// choice, whose first item it picks.
TEST_F(StoryTest, ATapWithoutAPauseEndsEveryWait) {
    int taps = 0, textlessWaits = 0;
    const Rect line1{TEXT_LEFT, LINE1_TOP, 740, LINE1_TOP + LINE_HEIGHT};
    int32_t chosen = -5;
    const auto tap = [&](int x, int y) {
        ++taps;
        // The pointer comes first, then the tap where it rests.
        Input(20, "move " + std::to_string(x) + " " + std::to_string(y));
        Input(40, "down " + std::to_string(x) + " " + std::to_string(y));
        Input(40, "up " + std::to_string(x) + " " + std::to_string(y));
    };
    const auto pass = ToTheFirstItem(
        [&] {
            if (Count(line1, IsWhite) < 100) ++textlessWaits;
            tap(400, 500);
        },
        [&] { tap(300, 460); }, chosen);
    ASSERT_TRUE(Play(pass)) << testing::PrintToString(m_host.MessageLog());
    EXPECT_EQ(chosen, 0) << "the choice was never reached or not chosen";
    EXPECT_EQ(textlessWaits, 0) << "every wait showed its message's text";
    EXPECT_EQ(taps, 4) << "one tap for each wait: the first message's two, the second message's, the choice";
}

TEST_F(StoryTest, CtrlSkipsTheMessagesUpToTheChoice) {
    uint32_t start = 0, reached = 0;
    const auto pass = [&] {
        if (start == 0) {
            start = Now();
            Input(1, "keydown CONTROL");
        }
        if (Engine().GetState() == OP_SELECT) {
            reached = Now();
            Close();
        }
    };
    ASSERT_TRUE(Play(pass)) << testing::PrintToString(m_host.MessageLog());
    ASSERT_NE(reached, 0u) << "Ctrl did not carry the story to the choice";
    // Without Ctrl the two messages take several seconds and three clicks; the wipe alone is 800 ms.
    EXPECT_LT(reached - start, 1500u);
}

TEST_F(StoryTest, AutoModeWaitsForTheVoiceToEnd) {
    bool autoOn = false, sawVoiceWait = false;
    uint32_t voiceEnd = 0, reached = 0;
    const auto pass = [&] {
        if (!autoOn) {
            autoOn = true;
            Engine().SetAutoMode(true);
        }
        // Auto mode does not end the window's own click wait.
        if (Window0().PrintState() == PRINT_WAIT && Engine().CurrentMessageId() == 0) {
            Input(20, "click 400 500");
            return;
        }
        CSoundDevice* device = theMainWnd->m_pSound->GetDevice();
        const int32_t state = Engine().GetState();
        if (state == CScenarioEngine::WAIT_AUTO_VOICE) sawVoiceWait = true;
        if (sawVoiceWait && voiceEnd == 0 && !device->IsPlaying(SLOT_VOICE)) voiceEnd = Now();
        if (state == OP_SELECT) {
            reached = Now();
            Close();
        }
    };
    ASSERT_TRUE(Play(pass)) << testing::PrintToString(m_host.MessageLog());
    EXPECT_TRUE(sawVoiceWait) << "the voiced line waits for its voice";
    ASSERT_NE(reached, 0u);
    EXPECT_GE(reached, voiceEnd);
}

TEST_F(StoryTest, AWheelTurnAwayLooksBackAndOneTowardsComesBack) {
    int step = 0;
    bool engineWaitedMeanwhile = true;
    uint32_t lastClick = 0;
    const auto backlog = [] { return theMainWnd->m_pMenuMgr->Menu(MENU_BACKLOG); };
    const auto pass = [&] {
        const int32_t state = Engine().GetState();
        switch (step) {
        case 0:  // clicked on through the messages to the choice, whose first item is taken
            if (state == OP_SELECT) {
                Input(100, "click 300 460");
                ++step;
            } else if (TimeToClickOn(lastClick)) {
                Input(40, "click 400 500");
            }
            return;
        case 1:  // the branch's message waits: two whole messages lie behind it
            if (state != CScenarioEngine::WAIT_INPUT) return;
            Input(50, "wheel 120");
            ++step;
            return;
        case 2:  // the backlog is up over the story
            if (!backlog() || !backlog()->IsActive() || backlog()->State() != MENU_STATE_RUNNING) return;
            Input(50, "wheel -120");
            ++step;
            return;
        case 3:  // a turn towards the player past the newest entry closes it
            engineWaitedMeanwhile = engineWaitedMeanwhile && state == CScenarioEngine::WAIT_INPUT;
            if (theMainWnd->IsAnyMenuOpen()) return;
            ++step;
            Close();
            return;
        default:
            return;
        }
    };
    ASSERT_TRUE(Play(pass)) << testing::PrintToString(m_host.MessageLog());
    EXPECT_EQ(step, 4) << "the wheel did not open and close the backlog";
    EXPECT_TRUE(engineWaitedMeanwhile) << "the story does not go on while the backlog is up";
}

}  // namespace
