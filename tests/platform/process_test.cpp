/*
 * Starts real system programs through platform::Process to check arguments, Poll and Wait, and
 * hands OpenDocument targets it must refuse.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include "tools/testgame/temp_game.h"

namespace {

TEST(Process, StartsByPathWithArgumentsAndReportsTheEnd) {
    // The argument reaches the program as one word: no shell splits or expands it.
    auto p = platform::Process::Start("/bin/sh", {"sh", "-c", "test \"$1\" = 'a b;$x' && exit 7", "sh", "a b;$x"});
    ASSERT_TRUE(p);
    // The second "sh" fills $0, making the odd string $1; 7 comes back only if the two match
    // exactly.
    EXPECT_EQ(p->Wait(), 7);
    EXPECT_TRUE(p->Poll());

    auto sleeper = platform::Process::Start("/bin/sleep", {"sleep", "0.2"});
    ASSERT_TRUE(sleeper);
    // The 0.2 second sleep keeps the child running while Poll is asked.
    EXPECT_FALSE(sleeper->Poll());
    EXPECT_EQ(sleeper->Wait(), 0);

    // A missing program fails in Start itself, not later as an exit code.
    EXPECT_FALSE(platform::Process::Start("/nonexistent/program", {"x"}));
}

TEST(Process, OpenDocumentRefusesWhatIsNotARegularFileOrAWebAddress) {
    tools::TempGame game;
    game.AddFile("sub/readme.txt", std::string_view("x"));
    for (const std::string& target : {game.Path("missing.txt"), game.Path("sub"), std::string("/dev/null"),
                                      std::string("file:///etc/passwd"), std::string("javascript:alert(1)")}) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(platform::OpenDocument(target));
    }
}

}  // namespace
