#include "platform/files/atomic_file.h"

#include "platform/files/file.h"
#include "platform/files/paths.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

TEST(ReplaceFileContent, EachFailedStepLeavesTheOldContent) {
    tools::TempGame game;
    const std::string path = game.Path("f.bin");
    const std::vector<uint8_t> oldBytes(10, 1);
    // Two 64 KiB chunks, so the second write can fail on its own.
    const std::vector<uint8_t> newBytes(70000, 2);
    ASSERT_TRUE(platform::ReplaceFileContent(path, oldBytes.data(), oldBytes.size()));
    for (int failAt = 0; failAt < 5; ++failAt) {
        SCOPED_TRACE(failAt);
        int step = 0;
        auto fault = [&](int) { return step++ == failAt; };
        EXPECT_FALSE(platform::ReplaceFileContent(path, newBytes.data(), newBytes.size(), fault));
        EXPECT_EQ(*platform::ReadWholeFile(path), oldBytes);
        EXPECT_FALSE(platform::File::Open(path + ".new"));
    }
    // The folder sync comes after the rename: the new content is in place but the failure is still told.
    int step = 0;
    auto lastFails = [&](int s) { return ++step, s == platform::COMMIT_SYNC_FOLDER; };
    EXPECT_FALSE(platform::ReplaceFileContent(path, newBytes.data(), newBytes.size(), lastFails));
    EXPECT_EQ(*platform::ReadWholeFile(path), newBytes);
}

TEST(FileLock, KeepsASecondHolderOut) {
    tools::TempGame game;
    auto first = platform::FileLock::Acquire(game.Path("x.lock"));
    ASSERT_TRUE(first);
    EXPECT_FALSE(platform::FileLock::Acquire(game.Path("x.lock")));
    first.reset();
    EXPECT_FALSE(platform::IsPresent(game.Path("x.lock"))) << "the side file goes with the lock";
    auto next = platform::FileLock::Acquire(game.Path("x.lock"));
    EXPECT_TRUE(next);
    EXPECT_TRUE(platform::IsPresent(game.Path("x.lock")));
}
