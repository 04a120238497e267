#include "platform/movie/movie_decoder.h"

#include "platform/movie/movie_module.h"

namespace platform {

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& path) {
    const MovieOpenFunction open = MovieModule();
    if (!open) return nullptr;
    return std::unique_ptr<MovieDecoder>(open(path.c_str()));
}

}  // namespace platform
