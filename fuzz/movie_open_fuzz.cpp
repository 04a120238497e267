#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/movie/movie_decoder.h"

namespace {

// libavformat opens movies by name: each input becomes one file in a folder
// that goes when the run ends.
struct Folder {
    Folder() {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/tm_movie_fuzz_XXXXXX";
        if (!mkdtemp(pattern)) __builtin_trap();
        dir = pattern;
    }
    ~Folder() {
        // rmdir takes only an empty folder, so the file goes first.
        unlink((dir + "/m.avi").c_str());
        rmdir(dir.c_str());
    }
    std::string dir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder;
    const std::string path = folder.dir + "/m.avi";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    auto movie = platform::MovieDecoder::Open(path);
    if (!movie) return 0;
    if (platform::MovieSoundStream* sound = movie->Sound()) {
        const uint16_t channels = sound->Channels();
        if (channels != 1 && channels != 2) __builtin_trap();
        // The sound as the player reads it, a stretch at a time, up to a minute.
        std::vector<int16_t> stretch(4410 * size_t(channels));
        for (int i = 0; i < 600 && sound->Read(stretch.data(), 4410) == 4410; ++i) {
        }
        if (sound->Read(stretch.data(), 4410) > 4410) __builtin_trap();
    }
    std::vector<uint32_t> picture(64 * 48);
    for (uint32_t ms = 0; ms <= 2000; ms += 100) {
        movie->PictureAt(ms, 64, 48, picture.data(), 64);
        if (movie->IsOver(ms)) break;
    }
    return 0;
}
