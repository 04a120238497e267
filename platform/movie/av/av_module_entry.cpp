// The movie module's entry, the one symbol it shows (see movie_module_entry.h).
#include <type_traits>

#include "platform/movie/av/av_movie_decoder.h"
#include "platform/movie/movie_module_entry.h"

extern "C" __attribute__((visibility("default"))) platform::MovieDecoder* tm_movie_av_open(const char* path) {
    static_assert(std::is_same_v<decltype(&tm_movie_av_open), platform::MovieOpenFunction>);
    return platform::av::AvMovieDecoder::Open(path).release();
}
