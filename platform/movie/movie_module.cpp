#include "platform/movie/movie_module.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {

MovieModuleLoad LoadMovieModule(const std::vector<std::string>& candidates) {
    MovieModuleLoad load;
    for (const std::string& path : candidates) {
        // Every symbol bound now: a module that does not fit fails here, not at a later call.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        std::string why;
        if (handle) {
            dlerror();
            void* entry = dlsym(handle, MOVIE_MODULE_ENTRY);
            if (entry) {
                // Kept loaded for the run: the decoders it made have their code there.
                load.open = reinterpret_cast<MovieOpenFunction>(entry);
                load.error.clear();
                return load;
            }
            const char* error = dlerror();
            why = path + ": " + (error ? error : "no " + std::string(MOVIE_MODULE_ENTRY));
            dlclose(handle);
        } else {
            const char* error = dlerror();
            why = error ? error : path + ": does not load";
        }
        load.error += (load.error.empty() ? "" : "; ") + why;
    }
    if (candidates.empty()) load.error = "no place to look for it";
    return load;
}

std::vector<std::string> MovieModuleCandidates() {
    std::vector<std::string> candidates{TM_MOVIE_MODULE};
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (!failed) {
        const std::string beside = (program.parent_path() / TM_MOVIE_MODULE_NAME).string();
        if (std::find(candidates.begin(), candidates.end(), beside) == candidates.end()) candidates.push_back(beside);
    }
    return candidates;
}

MovieOpenFunction MovieModule() {
    static const MovieOpenFunction open = [] {
        const MovieModuleLoad load = LoadMovieModule(MovieModuleCandidates());
        if (!load.open) std::fprintf(stderr, "movie module: cannot load it, so no movie plays: %s\n", load.error.c_str());
        return load.open;
    }();
    return open;
}

}  // namespace platform
