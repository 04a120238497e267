#pragma once
// Short test movies made with libavcodec's encoders in an AVI file: every
// picture one solid colour known from its number, the sound one known tone.
#include <cstdint>
#include <string>

namespace tools {

enum class MovieVideo { Mjpeg, Mpeg4 };
enum class MovieSound { None, Pcm, ImaAdpcm };

struct MovieRecipe {
    int width = 160, height = 120;
    int fps = 10;
    int frames = 10;
    MovieVideo video = MovieVideo::Mjpeg;
    MovieSound sound = MovieSound::Pcm;
    int soundRate = 22050;  // mono
    double toneHz = 441.0;
    int16_t amplitude = 8000;
};

// The colour of picture `index`, 0xRRGGBB; neighbours differ by far more than
// the encoders' loss.
uint32_t MovieFrameColour(int index);
int16_t MovieToneSample(const MovieRecipe& recipe, int64_t n);

// False when an encoder or the file could not be made.
bool WriteMovie(const std::string& path, const MovieRecipe& recipe);

}  // namespace tools
