#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the command line asks for (USAGE spells it out); --help and --version
// print the usage or the version and run nothing.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool window = false;
    bool install = false;
    std::string gameDir = ".";
    std::string inputFile;
    std::optional<uint32_t> runForMs;
    std::string screenshot;
    std::string soundOut;
    std::string error;  // empty when the line was understood
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
extern const char* const USAGE;
