// The child of the crash test: opens the save file, makes the steps' commits
// one after another and writes the number of each finished step to a progress
// file, until a timer ends the process at a random moment, as a kill would.
//   save_commit_child SAVE PROGRESS SLOTS STEPS DIE_AFTER_US background|foreground
#include "tests/resources/save_commit_steps.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Told after each step; "queued" and "landed" differ only with a background writer.
void Tell(std::FILE* progress, int queued, int landed) {
    std::rewind(progress);
    std::fprintf(progress, "%d %d\n", queued, landed);
    std::fflush(progress);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) return 2;
    const int slots = std::atoi(argv[3]);
    const int steps = std::atoi(argv[4]);
    const long dieAfter = std::atol(argv[5]);
    const bool background = std::string(argv[6]) == "background";
    std::FILE* progress = std::fopen(argv[2], "w");
    if (!progress) return 2;
    std::thread([dieAfter] {
        std::this_thread::sleep_for(std::chrono::microseconds(dieAfter));
        std::_Exit(9);
    }).detach();

    CSaveFile file;
    file.SetBackgroundWrites(background);
    if (!file.Open(argv[1])) return 3;
    int landed = 0;
    Tell(progress, 0, 0);
    for (int k = 1; k <= steps; ++k) {
        if (!save_steps::Step(file, k, slots)) return 4;
        // In the background only a flush says the disk holds a step.
        if (!background || (k % 3 == 0 && file.Flush())) landed = k;
        Tell(progress, k, landed);
    }
    file.Close();
    return 0;
}
