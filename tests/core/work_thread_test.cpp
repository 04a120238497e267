#include "core/work_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

std::atomic<bool> g_release{false};

uint32_t WaitForRelease(void* arg) {
    while (!g_release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    static_cast<std::atomic<int>*>(arg)->fetch_add(1);
    return 0;
}

TEST(WorkThread, RunsUntilItsProcedureEnds) {
    CWorkThread thread;
    EXPECT_TRUE(thread.IsFinished()) << "nothing started";
    std::atomic<int> runs{0};
    g_release = false;
    ASSERT_TRUE(thread.Start(WaitForRelease, &runs));
    EXPECT_EQ(thread.m_bRunning, 1);
    EXPECT_FALSE(thread.IsFinished());
    g_release = true;
    while (!thread.IsFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(thread.m_bRunning, 0);
    EXPECT_EQ(runs, 1);
    thread.Close();
    // It can be started again.
    ASSERT_TRUE(thread.Start(WaitForRelease, &runs));
    while (!thread.IsFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(runs, 2);
}

}  // namespace
