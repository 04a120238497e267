#pragma once
// The tools' command lines: --help, -h or an option a tool does not know is
// answered with the tool's usage on standard error and exit status 2, before
// anything is written.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

namespace tools {

constexpr int USAGE_EXIT = 2;

// Whether a word of the command line is --help, -h or an option not among `options`.
inline bool AsksForUsage(int argc, char** argv, std::initializer_list<std::string_view> options = {}) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word.size() < 2 || word[0] != '-') continue;
        bool known = false;
        for (std::string_view option : options) known = known || word == option;
        if (!known) return true;
    }
    return false;
}

inline int Usage(const char* usage) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return USAGE_EXIT;
}

// A whole decimal number within [low, high]; false for anything else.
inline bool ParseNumber(const char* word, int low, int high, int& out) {
    const char* end = word + std::strlen(word);
    int value = 0;
    const auto [stop, error] = std::from_chars(word, end, value);
    if (error != std::errc() || stop != end || end == word || value < low || value > high) return false;
    out = value;
    return true;
}

}  // namespace tools
