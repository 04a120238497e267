// Kills a child process at random moments while it commits to the save file,
// then opens the file as the next start would: it must hold one of the states
// the child's steps produce, never a mix, and never an older one than the
// child was told had landed. TM_CRASH_RUNS sets the runs per case (by hand).
#include "resources/save_file.h"

#include "platform/files/file.h"
#include "platform/process.h"
#include "tests/resources/save_commit_steps.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>

namespace {

size_t Hash(const std::vector<uint8_t>& bytes) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

int RunsPerCase() {
    const char* runs = std::getenv("TM_CRASH_RUNS");
    return runs ? std::max(1, std::atoi(runs)) : 15;
}

}  // namespace

TEST(SaveFileCrash, AKillAtAnyMomentLeavesAStateTheCommitsMade) {
    struct Case { const char* what; int slots; int steps; bool background; };
    const Case cases[] = {
        {"7.5 KB, each commit waited for", save_steps::SMALL_SLOTS, 40, false},
        {"4 MB, each commit waited for", save_steps::LARGE_SLOTS, 8, false},
        {"7.5 KB, background writer", save_steps::SMALL_SLOTS, 40, true},
        {"4 MB, background writer", save_steps::LARGE_SLOTS, 8, true},
    };
    std::mt19937 rng(20261219);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tools::TempGame game;
        {
            CSaveFile start;
            ASSERT_TRUE(start.Open(game.Path("START.SAV")));
            ASSERT_TRUE(save_steps::MakeStart(start, c.slots));
        }
        const auto startBytes = game.ReadFile("START.SAV");

        // Every state the steps make, in order, and how long they take.
        std::vector<size_t> states{Hash(startBytes)};
        game.AddFile("REPLAY.SAV", startBytes);
        std::chrono::steady_clock::duration span{};
        {
            CSaveFile replay;
            ASSERT_TRUE(replay.Open(game.Path("REPLAY.SAV")));
            for (int k = 1; k <= c.steps; ++k) {
                const auto began = std::chrono::steady_clock::now();
                ASSERT_TRUE(save_steps::Step(replay, k, c.slots));
                span += std::chrono::steady_clock::now() - began;
                states.push_back(Hash(game.ReadFile("REPLAY.SAV")));
            }
        }
        // Kills spread over the child's commits (a background child queues faster than it lands).
        const auto spanUs = std::chrono::duration_cast<std::chrono::microseconds>(span).count() / (c.background ? 2 : 1);

        int killed = 0, finished = 0, older = 0, newer = 0, fromJournal = 0;
        for (int run = 0; run < RunsPerCase(); ++run) {
            game.AddFile("RUN.SAV", startBytes);
            std::filesystem::remove(game.Path("RUN.SAV.journal"));
            const long dieAfter = long(rng() % uint32_t(spanUs + 2000));
            auto child = platform::Process::Start(TM_SAVE_COMMIT_CHILD,
                {"save_commit_child", game.Path("RUN.SAV"), game.Path("PROGRESS"), std::to_string(c.slots),
                 std::to_string(c.steps), std::to_string(dieAfter), c.background ? "background" : "foreground"});
            ASSERT_TRUE(child);
            const int code = child->Wait();
            ASSERT_TRUE(code == 9 || code == 0) << "child ended with " << code;
            const bool wasKilled = code == 9;
            (wasKilled ? killed : finished)++;
            int queued = 0, landed = 0;
            std::ifstream(game.Path("PROGRESS")) >> queued >> landed;
            const auto journal = platform::ReadWholeFile(game.Path("RUN.SAV.journal"));
            if (journal && !journal->empty()) fromJournal++;

            {
                CSaveFile after;
                ASSERT_TRUE(after.Open(game.Path("RUN.SAV")));
                EXPECT_TRUE(after.DamageReport().empty()) << after.DamageReport();
            }
            const auto at = std::find(states.begin(), states.end(), Hash(game.ReadFile("RUN.SAV")));
            ASSERT_NE(at, states.end()) << "run " << run << ": a state no commit made (killed after " << dieAfter << " us)";
            const int j = int(at - states.begin());
            // Never older than what was told to have landed, never past the step in hand.
            EXPECT_GE(j, landed) << "run " << run;
            EXPECT_LE(j, std::min(queued + 1, c.steps)) << "run " << run;
            if (wasKilled) (j == landed ? older : newer)++;
            EXPECT_FALSE(platform::File::Open(game.Path("RUN.SAV.journal")));
        }
        std::printf("[ crash ] %s: %d runs, %d killed (then the last landed state %d times, a newer one %d), "
                    "%d finished; a journal was left %d times\n",
                    c.what, killed + finished, killed, older, newer, finished, fromJournal);
    }
}
