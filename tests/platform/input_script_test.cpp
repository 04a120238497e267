/*
 * Feeds short text scripts to platform::ParseInputScript and checks the timed events it returns,
 * the error text for a bad line, and the key names that KeyCodeOf accepts.
 */
#include "platform/input_script.h"

#include <gtest/gtest.h>

namespace {

using platform::EventType;

TEST(InputScript, ParsesTheTimedForms) {
    // The last line has the earliest time, so the expected list also shows that events come out
    // ordered by time, not by line.
    const auto script = platform::ParseInputScript(
        "# comment\n"
        "500 click 400 300\n"
        "\n"
        "900 key RETURN\r\n"
        "1200 rclick\n"
        "1500 wheel -120\n"
        "2000 close\n"
        "100 keydown ctrl\n");
    ASSERT_EQ(script.error, "");
    struct Want {
        uint32_t at;
        EventType type;
        int value, x, y;
    };
    // A click becomes a move and a press at its time and a release 30 ms later: 500, 500, 530. The
    // pointer position is carried along in line order, before sorting, which is why the keydown at
    // 100 already has the 400, 300 of the click at 500.
    const Want want[] = {
        {100, EventType::KeyDown, 0x11, 400, 300},
        {500, EventType::MouseMove, 0, 400, 300},
        {500, EventType::ButtonDown, 1, 400, 300},
        {530, EventType::ButtonUp, 1, 400, 300},
        {900, EventType::KeyDown, 0x0D, 400, 300},
        {930, EventType::KeyUp, 0x0D, 400, 300},
        {1200, EventType::MouseMove, 0, 400, 300},   // rclick without a point: where the pointer was
        {1200, EventType::ButtonDown, 2, 400, 300},
        {1230, EventType::ButtonUp, 2, 400, 300},
        {1500, EventType::Wheel, -120, 400, 300},
        {2000, EventType::Close, 0, 0, 0},
    };
    // Stops the test on a wrong count, since the loop indexes both lists.
    ASSERT_EQ(script.events.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script.events[i].atMs, want[i].at);
        EXPECT_EQ(script.events[i].event.type, want[i].type);
        EXPECT_EQ(script.events[i].event.value, want[i].value);
        EXPECT_EQ(script.events[i].event.x, want[i].x);
        EXPECT_EQ(script.events[i].event.y, want[i].y);
    }
}

TEST(InputScript, ReportsTheFirstBadLine) {
    for (const char* bad : {"x click", "100 jump", "100 key NOSUCHKEY", "100 click 1", "-5 close", "100 wheel"}) {
        SCOPED_TRACE(bad);
        const auto script = platform::ParseInputScript(std::string("10 close\n") + bad + "\n");
        // rfind from position 0 matches only a prefix; the good first line keeps its event.
        EXPECT_EQ(script.error.rfind("line 2:", 0), 0u);
        EXPECT_EQ(script.events.size(), 1u);
    }
}

// Function keys count up from 0x70, so F12 is 0x70 + 11 = 0x7B. A letter gives its upper-case
// code, while digits are read as a decimal code, with 256 too large.
TEST(InputScript, KeyNames) {
    EXPECT_EQ(platform::KeyCodeOf("return"), 0x0D);
    EXPECT_EQ(platform::KeyCodeOf("F1"), 0x70);
    EXPECT_EQ(platform::KeyCodeOf("F12"), 0x7B);
    EXPECT_EQ(platform::KeyCodeOf("w"), 'W');
    EXPECT_EQ(platform::KeyCodeOf("119"), 119);
    EXPECT_FALSE(platform::KeyCodeOf("F0"));
    EXPECT_FALSE(platform::KeyCodeOf("256"));
}

}  // namespace
