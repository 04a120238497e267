#pragma once
// What the movie module (platform/movie/av/, built as a shared module that
// links libav*) and the program that loads it agree on: one C entry, looked
// up by name, that opens a movie as MovieDecoder::Open does.
#include "platform/movie/movie_decoder.h"

namespace platform {

// Owned by the caller; null when the file holds no movie that decodes.
using MovieOpenFunction = MovieDecoder* (*)(const char* path);
inline constexpr char MOVIE_MODULE_ENTRY[] = "tm_movie_av_open";

}  // namespace platform
