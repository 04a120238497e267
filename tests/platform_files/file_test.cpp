/*
 * Pins down the limits of file access on nodes made in a temporary game folder: reads and seeks
 * stop at the file's size, only regular files open, and a whole-file read keeps to its cap.
 */
#include "platform/files/file.h"

#include "platform/files/paths.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(File, ReadsARegularFileWithBoundedReads) {
    tools::TempGame game;
    game.AddFile("a.bin", std::vector<uint8_t>{1, 2, 3, 4, 5});
    auto file = platform::File::Open(game.Path("a.bin"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->Size(), 5u);
    uint8_t buf[8] = {};
    EXPECT_TRUE(file->ReadAt(3, buf, 2));
    EXPECT_EQ(buf[0], 4);
    // Offset 4 plus 2 bytes ends at 6, beyond the 5-byte file, so ReadAt fails.
    EXPECT_FALSE(file->ReadAt(4, buf, 2));
    EXPECT_FALSE(file->Seek(6));
    ASSERT_TRUE(file->Seek(1));
    // Read, unlike ReadAt, may fall short: from offset 1 only 4 bytes remain.
    EXPECT_EQ(file->Read(buf, 8), 4u);
    EXPECT_EQ(file->Tell(), 5u);
}

TEST(File, RefusesWhatIsNoRegularFile) {
    tools::TempGame game;
    game.AddFile("dir/x", "1");
    const std::string fifo = game.Path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO with no writer would block an ordinary open for ever.
    EXPECT_FALSE(platform::File::Open(fifo));
    EXPECT_FALSE(platform::File::Open(game.Path("dir")));
    EXPECT_FALSE(platform::File::Open(game.Path("missing")));
    EXPECT_FALSE(platform::File::Open("/dev/zero"));
    EXPECT_FALSE(platform::ReadWholeFile(fifo));
    EXPECT_FALSE(platform::IsRegularFile(fifo));
    // The pipe exists, so presence and being regular are separate answers.
    EXPECT_TRUE(platform::IsPresent(fifo));
}

TEST(ReadWholeFile, HonoursTheSizeCap) {
    tools::TempGame game;
    game.AddFile("a.bin", std::vector<uint8_t>(100, 7));
    EXPECT_EQ(platform::ReadWholeFile(game.Path("a.bin"))->size(), 100u);
    EXPECT_FALSE(platform::ReadWholeFile(game.Path("a.bin"), 99));
}
