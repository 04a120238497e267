#pragma once
// A movie file's sound, decoded as it is read: 16-bit samples at 44.1 kHz,
// mono or interleaved stereo, a stretch at a time. It reads the file through a
// demuxer of its own, so it can be read on another thread than the pictures.
// Made by the movie's MovieDecoder, which owns it.
#include <cstddef>
#include <cstdint>

namespace platform {

constexpr uint32_t MOVIE_SOUND_RATE = 44100;

class MovieSoundStream {
public:
    virtual ~MovieSoundStream() = default;
    MovieSoundStream(const MovieSoundStream&) = delete;
    MovieSoundStream& operator=(const MovieSoundStream&) = delete;

    virtual uint16_t Channels() const = 0;
    // Up to `frames` frames into out (frames x Channels() samples); fewer only
    // at the sound's end, and 0 from then on.
    virtual size_t Read(int16_t* out, size_t frames) = 0;
    // Frames handed out so far.
    virtual uint64_t FramesRead() const = 0;

protected:
    MovieSoundStream() = default;
};

}  // namespace platform
