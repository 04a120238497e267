/*
 * Checks looking up a key in a section of setup text, first on a string in memory and then through
 * a file on disk, with the caller's default and buffer size applied.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include "tools/testgame/temp_game.h"

namespace {

// TITLE also stands under an earlier section, so a search that ignored sections would return
// "Wrong".
const char* const SETUP =
    "; a comment\r\n"
    "[Other]\r\n"
    "TITLE=Wrong\r\n"
    "[startupinfo]\r\n"
    "  title =  \"Quoted Title\"  \r\n"
    "Company=Maker\r\n"
    "HELP=help.txt\r\n"
    "EMPTY=\r\n";

// One lookup and its expected result; size counts the terminator, as in a C buffer.
struct ProfileCase {
    const char* section;
    const char* key;
    const char* fallback;
    size_t size;
    const char* want;
};

TEST(Profile, FindsKeysWithoutRegardToCaseAndCutsToTheBuffer) {
    // At most size - 1 characters come back: size 5 turns "help.txt" into "help", and size 1
    // leaves nothing.
    const ProfileCase cases[] = {
        {"StartUpInfo", "TITLE", "NoTitle", 256, "Quoted Title"},   // section and key case, blanks, quotes
        {"StartUpInfo", "COMPANY", "", 260, "Maker"},
        {"StartUpInfo", "KEY", "", 260, ""},                         // absent key: the default
        {"StartUpInfo", "ICON", "fallback", 256, "fallback"},
        {"Missing", "TITLE", "NoTitle", 256, "NoTitle"},             // absent section: the default
        {"StartUpInfo", "EMPTY", "x", 256, ""},                      // present but empty is not absent
        {"StartUpInfo", "HELP", "", 5, "help"},                      // cut to size - 1
        {"StartUpInfo", "TITLE", "", 1, ""},
        {"StartUpInfo", "KEY", "LongDefault", 5, "Long"},            // the default is cut too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << "/" << c.key << " size " << c.size);
        EXPECT_EQ(platform::ReadProfileStringFrom(SETUP, c.section, c.key, c.fallback, c.size), c.want);
    }
}

TEST(Profile, AbsentFileGivesTheDefault) {
    tools::TempGame game;
    EXPECT_EQ(platform::ReadProfileString(game.Path("QUELB.SUF"), "StartUpInfo", "TITLE", "NoTitle", 256), "NoTitle");
    // The same path is asked again once the file exists, this time with bare line feeds instead of
    // the CRLF used above.
    game.AddFile("QUELB.SUF", std::string_view("[StartUpInfo]\nTITLE=Demo\n"));
    EXPECT_EQ(platform::ReadProfileString(game.Path("QUELB.SUF"), "StartUpInfo", "TITLE", "NoTitle", 256), "Demo");
}

}  // namespace
