#pragma once
// A movie's pictures decoded with libavcodec and scaled with libswscale; its
// sound through an AvMovieSoundStream of its own.
#include <memory>
#include <string>

#include "platform/movie/movie_decoder.h"

namespace platform::av {

class AvMovieDecoder final : public MovieDecoder {
public:
    static std::unique_ptr<AvMovieDecoder> Open(const std::string& path);
    ~AvMovieDecoder() override;

    bool HasVideo() const override;
    MovieSoundStream* Sound() const override;
    bool PictureAt(uint32_t ms, int width, int height, uint32_t* out, size_t stride) override;
    bool IsOver(uint32_t ms) const override;

private:
    struct Impl;
    explicit AvMovieDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform::av
