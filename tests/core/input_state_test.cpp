#include "core/input_state.h"

#include <gtest/gtest.h>

#include "core/virtual_keys.h"
#include "platform/headless_host.h"

namespace {

class InputTest : public testing::Test {
protected:
    void SetUp() override { platform::SetHost(&m_host); }
    void TearDown() override { platform::SetHost(nullptr); }
    // Delivers one event to the host's input state.
    void Send(platform::EventType type, int value) {
        platform::HostEvent e;
        e.type = type;
        e.value = value;
        e.x = 100;
        e.y = 100;
        m_host.PostEvent(e);
        platform::HostEvent got;
        ASSERT_TRUE(m_host.PollEvent(got));
    }
    platform::HeadlessHost m_host;
    CInputState m_input;
};

TEST_F(InputTest, PressAndReleaseLatchesExcludeEachOther) {
    m_input.Press(VK_RETURN + 256);  // codes are taken modulo 256
    EXPECT_TRUE(m_input.IsPressed(VK_RETURN));
    EXPECT_EQ(m_input.m_pressed[0], 1u << VK_RETURN);
    m_input.Update();  // a pass has seen the press
    m_input.Release(VK_RETURN);
    EXPECT_FALSE(m_input.IsPressed(VK_RETURN));
    EXPECT_TRUE(m_input.IsReleased(VK_RETURN));
    m_input.Press(255);
    EXPECT_EQ(m_input.m_pressed[7], 1u << 31);
}

TEST_F(InputTest, EnterAsksOncePerPress) {
    using platform::EventType;
    Send(EventType::KeyDown, VK_RETURN);
    const bool held[] = {true, false, false};  // first call asks, later calls while held do not
    for (bool want : held) EXPECT_EQ(m_input.IsAdvanceRequested(), want);
    EXPECT_TRUE(m_input.IsPressed(VK_RETURN));
    Send(EventType::KeyUp, VK_RETURN);
    EXPECT_FALSE(m_input.IsAdvanceRequested()) << "the call that sees the release clears the latch";
    EXPECT_FALSE(m_input.IsPressed(VK_RETURN));
    Send(EventType::KeyDown, VK_RETURN);
    EXPECT_TRUE(m_input.IsAdvanceRequested());
}

TEST_F(InputTest, HeldModifiersAskOnEveryCall) {
    Send(platform::EventType::KeyDown, VK_CONTROL);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(m_input.IsAdvanceRequested());
    Send(platform::EventType::KeyUp, VK_CONTROL);
    Send(platform::EventType::KeyDown, VK_SHIFT);
    EXPECT_TRUE(m_input.IsAdvanceRequested());
    EXPECT_TRUE(m_input.IsAdvanceRequested());
}

TEST_F(InputTest, SwappedButtonsLatchThePhysicalRightButtonAsTheLeft) {
    m_host.SetButtonsSwapped(true);
    Send(platform::EventType::ButtonDown, 1);  // physical left is secondary now
    EXPECT_FALSE(m_input.IsAdvanceRequested());
    Send(platform::EventType::ButtonUp, 1);
    Send(platform::EventType::ButtonDown, 2);
    EXPECT_TRUE(m_input.IsAdvanceRequested());
    EXPECT_TRUE(m_input.IsPressed(VK_LBUTTON));
    EXPECT_FALSE(m_input.IsAdvanceRequested());
    Send(platform::EventType::ButtonUp, 2);
    EXPECT_FALSE(m_input.IsAdvanceRequested());
    EXPECT_FALSE(m_input.IsPressed(VK_LBUTTON));
}

TEST_F(InputTest, UpdateReleasesButtonsThatAreUp) {
    m_input.Press(VK_LBUTTON);
    m_input.Press(VK_RBUTTON);
    Send(platform::EventType::ButtonDown, 2);
    m_input.Update();
    EXPECT_TRUE(m_input.IsPressed(VK_LBUTTON)) << "the pass after a press sees it, up or not";
    m_input.Update();
    EXPECT_TRUE(m_input.IsReleased(VK_LBUTTON));
    EXPECT_TRUE(m_input.IsPressed(VK_RBUTTON)) << "still held";
    Send(platform::EventType::ButtonUp, 2);
    m_input.Update();
    EXPECT_TRUE(m_input.IsReleased(VK_RBUTTON));
}

// A tap: the press and its release arrive before one pass. That pass sees the
// press, the next one the release, for the keys and both buttons.
TEST_F(InputTest, ATapIsSeenPressedByOnePassAndReleasedByTheNext) {
    for (const int key : {VK_LBUTTON, VK_RBUTTON, VK_RETURN}) {
        SCOPED_TRACE(key);
        const platform::EventType down = key == VK_RETURN ? platform::EventType::KeyDown : platform::EventType::ButtonDown;
        const platform::EventType up = key == VK_RETURN ? platform::EventType::KeyUp : platform::EventType::ButtonUp;
        const int value = key == VK_RETURN ? VK_RETURN : key;
        Send(down, value);
        if (key == VK_RBUTTON) m_input.LatchPress(key);
        else m_input.Press(key);
        Send(up, value);
        if (key == VK_RBUTTON) m_input.SetReleased(key, true);
        else m_input.Release(key);
        m_input.Update();
        EXPECT_TRUE(m_input.IsPressed(key)) << "the pass sees the press";
        EXPECT_FALSE(m_input.IsAdvanceRequested()) << "an effect's question leaves the latch for the pass";
        EXPECT_TRUE(m_input.IsPressed(key));
        m_input.Update();
        EXPECT_FALSE(m_input.IsPressed(key)) << "the next pass sees the release";
        EXPECT_TRUE(m_input.IsReleased(key));
        m_input.Update();
        EXPECT_FALSE(m_input.IsPressed(key));
    }
    // A second press before the pass makes one press, released after it.
    m_input.Press(VK_LBUTTON);
    m_input.Release(VK_LBUTTON);
    m_input.Press(VK_LBUTTON);
    m_input.Update();
    EXPECT_TRUE(m_input.IsPressed(VK_LBUTTON));
    m_input.Update();
    EXPECT_FALSE(m_input.IsPressed(VK_LBUTTON)) << "the button is up";
    // A latch cleared by its reader takes its held release with it.
    m_input.Press(VK_RETURN);
    m_input.Release(VK_RETURN);
    m_input.ClearAll();
    m_input.Update();
    m_input.Press(VK_RETURN);
    m_input.Update();
    m_input.Update();
    EXPECT_TRUE(m_input.IsPressed(VK_RETURN)) << "a key held down stays pressed";
}

// An effect that held the window's events back took a tap from the physical
// state; when the held events reach the window the tap is not kept again, so
// the click that cut the effect short does not also end the next wait.
TEST_F(InputTest, ATapAnEffectTookIsNotKeptForThePass) {
    Send(platform::EventType::ButtonDown, 1);
    EXPECT_TRUE(m_input.IsAdvanceRequested());
    Send(platform::EventType::ButtonUp, 1);
    EXPECT_FALSE(m_input.IsAdvanceRequested());
    m_input.Press(VK_LBUTTON);
    m_input.Release(VK_LBUTTON);
    m_input.Update();
    EXPECT_FALSE(m_input.IsPressed(VK_LBUTTON));
    EXPECT_TRUE(m_input.IsReleased(VK_LBUTTON));
    // The next tap is one again.
    m_input.Press(VK_LBUTTON);
    m_input.Release(VK_LBUTTON);
    m_input.Update();
    EXPECT_TRUE(m_input.IsPressed(VK_LBUTTON));
}

}  // namespace
