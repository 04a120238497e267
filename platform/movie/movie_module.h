#pragma once
// Loads the movie module on demand: the codec libraries cost some 20 MB of
// memory mapped at start, so only the first movie opened brings them in.
#include <string>
#include <vector>

#include "platform/movie/movie_module_entry.h"

namespace platform {

struct MovieModuleLoad {
    MovieOpenFunction open = nullptr;  // null: none of the candidates loaded
    std::string error;                 // why each candidate failed, in one line
};

// The first of `candidates` (file paths) that loads and has the entry.
MovieModuleLoad LoadMovieModule(const std::vector<std::string>& candidates);

// Where the build put the module, then the same file name beside the running program.
std::vector<std::string> MovieModuleCandidates();

// The loaded module's entry, loaded at the first call; null when it cannot be
// loaded, which the first call says in one line on standard error.
MovieOpenFunction MovieModule();

}  // namespace platform
