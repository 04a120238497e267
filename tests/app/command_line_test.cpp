#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, Forms) {
    auto c = ParseCommandLine({"--headless", "--window", "--input", "in.txt", "--run-for", "5000", "--screenshot",
                               "s.png", "--sound-out", "o.wav", "/games/demo"});
    EXPECT_EQ(c.error, "");
    EXPECT_TRUE(c.headless);
    EXPECT_TRUE(c.window);
    EXPECT_EQ(c.inputFile, "in.txt");
    EXPECT_EQ(c.runForMs, 5000u);
    EXPECT_EQ(c.screenshot, "s.png");
    EXPECT_EQ(c.soundOut, "o.wav");
    EXPECT_EQ(c.gameDir, "/games/demo");

    c = ParseCommandLine({});
    EXPECT_EQ(c.error, "");
    EXPECT_EQ(c.gameDir, ".");
    EXPECT_FALSE(c.headless);

    c = ParseCommandLine({"--install", "g"});
    EXPECT_TRUE(c.install);
    EXPECT_EQ(c.error, "");

    for (const char* ask : {"--help", "--version"}) {
        c = ParseCommandLine({ask});
        EXPECT_EQ(c.error, "") << ask;
        EXPECT_EQ(c.help, std::string(ask) == "--help");
        EXPECT_EQ(c.version, std::string(ask) == "--version");
    }
}

TEST(CommandLine, Mistakes) {
    const std::vector<std::vector<std::string>> bad = {
        {"--run-for"}, {"--headless", "--run-for", "soon"}, {"--bogus"}, {"a", "b"},
        {"--screenshot", "x.png"},  // headless only
        {"--install"},
    };
    for (const auto& args : bad) EXPECT_NE(ParseCommandLine(args).error, "") << args.size();
}

}  // namespace
