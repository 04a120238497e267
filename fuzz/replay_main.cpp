// Runs a fuzz target over its seeds (and any files named on the command line)
// as an ordinary program, so CI exercises every reader without libFuzzer.
#include "fuzz/seeds.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RunOne(const std::vector<uint8_t>& bytes) {
    // A copy of exactly the input's size, so an over-read shows under a sanitizer.
    std::vector<uint8_t> copy(bytes);
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

}  // namespace

int main(int argc, char** argv) {
    const auto seeds = TmFuzzSeeds();
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0) {
        std::filesystem::create_directories(argv[2]);
        for (const auto& seed : seeds) {
            std::ofstream out(std::filesystem::path(argv[2]) / seed.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(seed.bytes.data()), std::streamsize(seed.bytes.size()));
        }
        std::printf("%zu seeds written to %s\n", seeds.size(), argv[2]);
        return 0;
    }
    size_t runs = 0;
    for (const auto& seed : seeds) {
        RunOne(seed.bytes);
        ++runs;
        // Every truncation of a seed is a cheap and telling extra case.
        for (size_t cut = 0; cut < seed.bytes.size(); cut += 1 + seed.bytes.size() / 64) {
            RunOne(std::vector<uint8_t>(seed.bytes.begin(), seed.bytes.begin() + std::ptrdiff_t(cut)));
            ++runs;
        }
    }
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        if (std::filesystem::is_directory(arg)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg)) {
                RunOne(ReadWhole(entry.path()));
                ++runs;
            }
        } else {
            RunOne(ReadWhole(arg));
            ++runs;
        }
    }
    std::printf("%zu inputs replayed without a fault\n", runs);
    return 0;
}
