/*
 * Checks a per-title lock across two real processes. The parent test takes the lock, then starts
 * its own executable with a filter that selects only the child test, and judges it by its exit
 * code. An environment variable carries the title and marks the child role.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/process.h"
#include "tools/testgame/temp_game.h"

namespace {

constexpr const char* CHILD_ENV = "TM_TEST_LOCK_CHILD";

// Runs only inside the second process: it must be refused and ask the first to raise.
TEST(SingleInstanceChild, IsRefusedAndAsksTheFirst) {
    const char* title = std::getenv(CHILD_ENV);
    if (!title) GTEST_SKIP() << "runs as the second process of SingleInstance.SecondProcessIsRefused";
    platform::InstanceLock lock;
    // _Exit ends the child at once, so its code reaches the parent unchanged: 0 for refused and
    // request sent, 3 for a lock wrongly granted, 4 for a failed request.
    if (lock.Acquire(title, nullptr)) std::_Exit(3);
    std::_Exit(platform::InstanceLock::AskToRaise(title) ? 0 : 4);
}

TEST(SingleInstance, SecondProcessIsRefusedAndTheFirstRaised) {
    tools::TempGame runtime;
    setenv("XDG_RUNTIME_DIR", runtime.Dir().c_str(), 1);
    const std::string title = "ゲーム/../Title \"1\"";  // any title makes a safe lock name
    // Atomic because the wait loop below only sleeps, so the callback has to count from outside
    // that loop.
    std::atomic<int> raised{0};
    platform::InstanceLock first;
    ASSERT_TRUE(first.Acquire(title, [&] { ++raised; }));

    setenv(CHILD_ENV, title.c_str(), 1);
    auto child = platform::Process::Start("/proc/self/exe",
                                          {"child", "--gtest_filter=SingleInstanceChild.IsRefusedAndAsksTheFirst"});
    unsetenv(CHILD_ENV);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->Wait(), 0);
    // The request may be handled after the child has exited, so this waits up to 100 times 10 ms,
    // one second, and leaves early once the count moves.
    for (int i = 0; i < 100 && raised == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(raised, 1);

    // Once the first lets go, a new run gets the lock.
    first.Release();
    platform::InstanceLock next;
    EXPECT_TRUE(next.Acquire(title, nullptr));
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, LockNamesAreSafeAndDistinct) {
    const std::string a = platform::InstanceLock::BaseName("タイトルA");
    const std::string b = platform::InstanceLock::BaseName("タイトルB");
    EXPECT_NE(a, b);
    for (const std::string& name : {a, b, platform::InstanceLock::BaseName("../../x")})
        EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"),
                  std::string::npos) << name;
}

}  // namespace
