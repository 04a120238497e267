#pragma once
// A movie file's pictures and sound, decoded with libavformat and libavcodec:
// the sound all at once, as 16-bit samples at 44.1 kHz, and the pictures one
// by one as the movie's time reaches them, scaled to the size they are shown at.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

constexpr uint32_t MOVIE_SOUND_RATE = 44100;

class MovieDecoder {
public:
    // Null when the file does not open or holds neither a picture nor a sound
    // stream that decodes.
    static std::unique_ptr<MovieDecoder> Open(const std::string& path);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    bool HasVideo() const;
    // 16-bit samples at MOVIE_SOUND_RATE, mono or interleaved stereo; empty without a sound stream.
    const std::vector<int16_t>& Sound() const;
    uint16_t SoundChannels() const;
    uint32_t SoundMs() const;
    // Decodes up to the picture shown at `ms` from the start and, when it is a
    // new one, writes it as width x height B, G, R, X pixels into out, rows
    // `stride` pixels apart; true then. Pictures only move forwards.
    bool PictureAt(uint32_t ms, int width, int height, uint32_t* out, size_t stride);
    // True once the last picture was decoded and its time is over at `ms`,
    // and the sound is over too.
    bool IsOver(uint32_t ms) const;

private:
    struct Impl;
    explicit MovieDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
