#pragma once
// A movie file's sound, decoded as it is read: 16-bit samples at 44.1 kHz,
// mono or interleaved stereo, a stretch at a time. It reads the file through a
// demuxer of its own, so it can be read on another thread than the pictures.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

constexpr uint32_t MOVIE_SOUND_RATE = 44100;

class MovieSoundStream {
public:
    // Null when the file has no sound stream or its first samples do not decode.
    static std::unique_ptr<MovieSoundStream> Open(const std::string& path);
    ~MovieSoundStream();
    MovieSoundStream(const MovieSoundStream&) = delete;
    MovieSoundStream& operator=(const MovieSoundStream&) = delete;

    uint16_t Channels() const;
    // Up to `frames` frames into out (frames x Channels() samples); fewer only
    // at the sound's end, and 0 from then on.
    size_t Read(int16_t* out, size_t frames);
    // Frames handed out so far.
    uint64_t FramesRead() const;

private:
    struct Impl;
    explicit MovieSoundStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
