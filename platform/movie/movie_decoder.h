#pragma once
// A movie file's pictures and sound: the pictures one by one as the movie's
// time reaches them, scaled to the size they are shown at, and the sound as a
// stream read as it plays. The decoders live in the movie module, loaded at the
// first open (platform/movie/movie_module.h), so a run without movies never
// maps the codec libraries.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/movie/movie_sound_stream.h"

namespace platform {

class MovieDecoder {
public:
    // Null when the file does not open or holds neither a picture nor a sound
    // stream that decodes, and when the movie module cannot be loaded.
    static std::unique_ptr<MovieDecoder> Open(const std::string& path);
    // Inline, so the module and the program each have the class's vtable.
    virtual ~MovieDecoder() = default;
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    virtual bool HasVideo() const = 0;
    // The sound, read by one reader at a time; null without a sound stream.
    virtual MovieSoundStream* Sound() const = 0;
    // Decodes up to the picture shown at `ms` from the start and, when it is a
    // new one, writes it as width x height B, G, R, X pixels into out, rows
    // `stride` pixels apart; true then. Pictures only move forwards.
    virtual bool PictureAt(uint32_t ms, int width, int height, uint32_t* out, size_t stride) = 0;
    // True once the last picture was decoded and its time is over at `ms`
    // (at once without pictures).
    virtual bool IsOver(uint32_t ms) const = 0;

protected:
    MovieDecoder() = default;
};

}  // namespace platform
