/*
 * Exercises a folder used as a source of entries. Select picks the entry that GetSize and Read
 * then serve, while OpenHandle returns a separate stream. Both must apply the same name rules and
 * refuse what is not a regular file directly in the folder.
 */
#include "resources/dir_source.h"

#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Needs a Select first. Shrinking to the count read makes a short read show up as shorter text.
std::string ReadAll(CFileSource& source) {
    std::string out(source.GetSize(), '\0');
    out.resize(source.Read(out.data(), uint32_t(out.size())));
    return out;
}

}  // namespace

TEST(DirSource, LooksUpNamesWithoutRegardToCase) {
    tools::TempGame game;
    game.AddFolderPart("SE", {{"Click.WAV", {'w'}}, {"click.ogg", {'o'}}, {"Door.ogg", {'d'}}});
    // Creates a folder whose name has the stem "Sub", while Secret.txt lies just outside the
    // source.
    game.AddFile("SE/Sub.x/inner", "folder");
    game.AddFile("Secret.txt", "outside");
    CDirSource dir;
    ASSERT_TRUE(dir.Open(game.Path("SE"), 0));
    struct Case { const char* name; const char* want; };
    const Case cases[] = {
        {"CLICK.wav", "w"},
        {"click", "o"},     // "click.ogg" sorts before "click.wav" once folded
        {"DOOR", "d"},
        {"door.OGG", "d"},
        {"Sub", nullptr},   // the first match is a folder
        {"..\\Secret.txt", nullptr},
        {"../Secret.txt", nullptr},
        {"Sub.x\\inner", nullptr},
        {"*", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(dir.Select(c.name), c.want != nullptr);
        if (c.want) { EXPECT_EQ(ReadAll(dir), c.want); }
        // OpenHandle must accept and refuse the same names as Select.
        EXPECT_EQ(dir.OpenHandle(c.name) != nullptr, c.want != nullptr);
    }
}

TEST(DirSource, FifoIsNotAnEntry) {
    tools::TempGame game;
    game.AddFolderPart("VOICE", {{"a.ogg", {1}}});
    ASSERT_EQ(mkfifo(game.Path("VOICE/v001.ogg").c_str(), 0600), 0);
    CDirSource dir;
    ASSERT_TRUE(dir.Open(game.Path("VOICE"), 0));
    EXPECT_FALSE(dir.Select("v001.ogg"));
    // The stem lookup must skip the pipe as well; opening one without a writer could block.
    EXPECT_FALSE(dir.Select("v001"));
    EXPECT_FALSE(dir.OpenHandle("v001"));
    EXPECT_EQ(dir.GetSize(), 0u);
}

TEST(DirSource, OpenHandleLeavesTheSelectionAlone) {
    tools::TempGame game;
    game.AddFolderPart("D", {{"a.bin", {1, 2, 3}}, {"b.bin", {9, 9, 9, 9, 9}}});
    CDirSource dir;
    ASSERT_TRUE(dir.Open(game.Path("D"), 0));
    ASSERT_TRUE(dir.Select("a.bin"));
    // Opened between Select and Read, the 5-byte entry must change neither the selected size of 3
    // nor the read position.
    auto other = dir.OpenHandle("b.bin");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Size(), 5u);
    EXPECT_EQ(dir.GetSize(), 3u);
    uint8_t buf[3];
    EXPECT_EQ(dir.Read(buf, 3), 3u);
    EXPECT_EQ(buf[2], 3);
}
