#pragma once
// A movie file's pictures and sound, decoded with libavformat and libavcodec:
// the pictures one by one as the movie's time reaches them, scaled to the size
// they are shown at, and the sound as a stream read as it plays.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/movie/movie_sound_stream.h"

namespace platform {

class MovieDecoder {
public:
    // Null when the file does not open or holds neither a picture nor a sound
    // stream that decodes.
    static std::unique_ptr<MovieDecoder> Open(const std::string& path);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    bool HasVideo() const;
    // The sound, read by one reader at a time; null without a sound stream.
    MovieSoundStream* Sound() const;
    // Decodes up to the picture shown at `ms` from the start and, when it is a
    // new one, writes it as width x height B, G, R, X pixels into out, rows
    // `stride` pixels apart; true then. Pictures only move forwards.
    bool PictureAt(uint32_t ms, int width, int height, uint32_t* out, size_t stride);
    // True once the last picture was decoded and its time is over at `ms`
    // (at once without pictures).
    bool IsOver(uint32_t ms) const;

private:
    struct Impl;
    explicit MovieDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
