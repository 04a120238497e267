#include "platform/midi/midi_output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// What the code writes on standard error while it runs.
template <typename Body>
std::string StandardErrorOf(Body body) {
    char path[] = "/tmp/tm_stderr_XXXXXX";
    const int file = mkstemp(path);
    if (file < 0) return "no temporary file";
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(file, 2);
    body();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string written;
    char buffer[256];
    lseek(file, 0, SEEK_SET);
    for (ssize_t n; (n = read(file, buffer, sizeof buffer)) > 0;) written.append(buffer, size_t(n));
    close(file);
    unlink(path);
    return written;
}

TEST(MidiPorts, AMachineWithoutASequencerIsAnsweredSilently) {
    bool opened = false;
    const std::string said = StandardErrorOf([&] {
        opened = platform::SystemMidiPorts().Open(platform::MIDI_DEFAULT_PORT) != nullptr;
    });
    if (opened) GTEST_SKIP() << "a MIDI output exists here";
    EXPECT_EQ(said, "") << "standard error carries the program's message boxes";
}

}  // namespace
