/*
 * Covers the way from a Windows-style name in game data to a real path on a case-sensitive disk.
 * Names are first checked or split with Shift-JIS pairs kept whole, then each part is matched
 * against the folder's actual entries with case folded. Names that could lead out of the folder
 * are refused at the first stage, so the lookups never reach the files they point at. Folder
 * listing and absolute folder names are tested beside this.
 */
#include "platform/files/paths.h"

#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

using platform::FindByStem;
using platform::IsPlainFileName;
using platform::ResolvePath;
using platform::ResolvePathForWrite;
using platform::SplitWindowsPath;

// The limits are tried on both sides: 255 characters pass and 256 fail. The embedded zero needs an
// explicit length of 3, or the string would end after "a" and pass.
TEST(PlainFileName, RefusesEverythingThatCouldLeaveTheFolder) {
    struct Case { std::string name; bool ok; };
    const Case cases[] = {
        {"BG01.kkp", true},
        {"a", true},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden", false},
        {"a/b", false},
        {"a\\b", false},
        {"C:x", false},
        {"a*", false},
        {"a?", false},
        {std::string("a\0b", 3), false},
        {"a\tb", false},
        {"a\x7f", false},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
        // "表" is 0x95 0x5C in Shift-JIS: its trail byte is no separator.
        {"\x95\x5C.kkp", true},
        {"\x95", false},  // a lead byte without its trail byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPlainFileName(c.name), c.ok);
    }
}

TEST(SplitWindowsPath, SplitsOnBackslashesOutsideShiftJisPairs) {
    // The 0x5C after 0x95 belongs to the character, and the next one separates. A split at each
    // 0x5C would give four parts instead of three.
    auto parts = SplitWindowsPath("DATA\\\x95\x5C\\A.kkp");
    ASSERT_TRUE(parts);
    EXPECT_EQ(*parts, (std::vector<std::string>{"DATA", "\x95\x5C", "A.kkp"}));
    auto dot = SplitWindowsPath(".\\QUELB.SAV");
    ASSERT_TRUE(dot);
    EXPECT_EQ(*dot, (std::vector<std::string>{"QUELB.SAV"}));
    // Bad paths are refused, not tidied up: "a\..\b" fails though it would end inside the folder,
    // and so do doubled or trailing separators.
    for (const char* bad : {"..\\x", "a\\..\\b", "\\abs", "/abs", "C:\\x", "a\\\\b", "", "a\\"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SplitWindowsPath(bad));
    }
}

TEST(ResolvePath, MatchesEachPartWithoutRegardToCase) {
    tools::TempGame game;
    game.AddFile("Data/Bg/Sky.KKP", "x");
    game.AddFile("Data/\x95\x5C.txt", "y");
    auto found = ResolvePath(game.Dir(), "DATA\\bg\\sky.kkp");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, game.Path("Data/Bg/Sky.KKP"));
    // value_or turns a failed lookup into an unequal string, where dereferencing an empty optional
    // would be undefined.
    EXPECT_EQ(ResolvePath(game.Dir(), "data\\\x95\x5C.TXT").value_or(""), game.Path("Data/\x95\x5C.txt"));
    EXPECT_FALSE(ResolvePath(game.Dir(), "DATA\\bg\\cloud.kkp"));
    // The target exists, so only the ".." part can cause the refusal.
    EXPECT_FALSE(ResolvePath(game.Dir(), "DATA\\..\\Data\\Bg\\Sky.KKP"));
}

TEST(ResolvePath, SeesFilesAddedAfterAnEarlierLookup) {
    tools::TempGame game;
    game.AddFile("a.txt", "1");
    ASSERT_TRUE(ResolvePath(game.Dir(), "A.TXT"));
    // This miss comes before the file is added, so a remembered miss or a stale folder listing
    // would break the last check.
    EXPECT_FALSE(ResolvePath(game.Dir(), "B.TXT"));
    game.AddFile("b.txt", "2");
    EXPECT_TRUE(ResolvePath(game.Dir(), "B.TXT"));
}

TEST(ResolvePathForWrite, KeepsExistingCaseAndTheNewName) {
    tools::TempGame game;
    game.AddFile("Save/old.sav", "1");
    // The folder exists and takes its spelling from the disk; the new file has no entry to match
    // and keeps the name as given.
    EXPECT_EQ(ResolvePathForWrite(game.Dir(), "SAVE\\New.sav").value_or(""), game.Path("Save/New.sav"));
    EXPECT_FALSE(ResolvePathForWrite(game.Dir(), "..\\New.sav"));
}

TEST(FindByStem, TakesTheFirstMatchInFoldedOrder) {
    tools::TempGame game;
    game.AddFile("bg01.PNG", "p");
    game.AddFile("BG01.kkp", "k");
    game.AddFile("BG01X.kkp", "x");
    game.AddFile("BG0.kkp", "0");
    // "bg01.kkp" sorts before "bg01.png" once case is folded.
    EXPECT_EQ(FindByStem(game.Dir(), "Bg01").value_or(""), game.Path("BG01.kkp"));
    EXPECT_EQ(FindByStem(game.Dir(), "bg0").value_or(""), game.Path("BG0.kkp"));
    // "BG" begins several names but is no whole stem, so it finds nothing.
    EXPECT_FALSE(FindByStem(game.Dir(), "BG"));
    EXPECT_FALSE(FindByStem(game.Dir(), "..\\BG01"));
    // A file without an extension is its own stem.
    game.AddFile("BG02", "bare");
    EXPECT_EQ(FindByStem(game.Dir(), "bg02").value_or(""), game.Path("BG02"));
}

TEST(ListFolder, IsSortedByFoldedName) {
    tools::TempGame game;
    for (const char* name : {"b", "A", "c", "B1"}) game.AddFile(name, "x");
    // Plain byte order would put "B1" before "b".
    EXPECT_EQ(platform::ListFolder(game.Dir()), (std::vector<std::string>{"A", "b", "B1", "c"}));
}

TEST(AbsoluteFolder, ResolvesFoldersOnlyAndEveryLink) {
    tools::TempGame game;
    game.AddFile("sub/file.txt", "x");
    // The expected values build on the resolved folder, since the temporary path may itself
    // contain links.
    const std::string dir = platform::AbsoluteFolder(game.Dir());
    ASSERT_FALSE(dir.empty());
    ASSERT_EQ(dir[0], '/');
    ASSERT_EQ(symlink(game.Path("sub").c_str(), game.Path("link").c_str()), 0);
    // An empty want stands for a refusal; the other results have no dots, links or trailing slash
    // left.
    const struct { std::string path, want; } cases[] = {
        {game.Dir() + "/sub/..", dir},
        {game.Dir() + "/./sub/", dir + "/sub"},
        {game.Path("link"), dir + "/sub"},
        {game.Path("sub/file.txt"), ""},
        {game.Path("missing"), ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::AbsoluteFolder(c.path), c.want);
    }
}
