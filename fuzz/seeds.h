#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One seed input of a fuzz target, named for the corpus file it becomes.
struct FuzzSeed {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Defined by each target's NAME_seeds.cpp from the writers in tools/.
std::vector<FuzzSeed> TmFuzzSeeds();
