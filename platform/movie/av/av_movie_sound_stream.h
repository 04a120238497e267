#pragma once
// A movie's sound decoded with libavcodec and resampled with libswresample.
#include <memory>
#include <string>

#include "platform/movie/movie_sound_stream.h"

namespace platform::av {

class AvMovieSoundStream final : public MovieSoundStream {
public:
    // Null when the file has no sound stream or its first samples do not decode.
    static std::unique_ptr<AvMovieSoundStream> Open(const std::string& path);
    ~AvMovieSoundStream() override;

    uint16_t Channels() const override;
    size_t Read(int16_t* out, size_t frames) override;
    uint64_t FramesRead() const override;

private:
    struct Impl;
    explicit AvMovieSoundStream(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::av
