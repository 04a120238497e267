/*
 * Makes three 32 x 24 movies of three frames with different video and sound kinds, and reads each
 * back as a seed. The writer works on a path, so the kinds pass in turn through one temporary
 * file, removed with its folder before the seeds are returned.
 */
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "fuzz/seeds.h"
#include "tools/movies/movie_writer.h"

std::vector<FuzzSeed> TmFuzzSeeds() {
    struct Kind {
        const char* name;
        tools::MovieVideo video;
        tools::MovieSound sound;
    };
    const Kind kinds[] = {{"mjpeg_pcm", tools::MovieVideo::Mjpeg, tools::MovieSound::Pcm},
                          {"mpeg4_adpcm", tools::MovieVideo::Mpeg4, tools::MovieSound::ImaAdpcm},
                          {"mpeg4_silent", tools::MovieVideo::Mpeg4, tools::MovieSound::None}};
    std::vector<FuzzSeed> seeds;
    char pattern[] = "/tmp/tm_movie_seed_XXXXXX";
    if (!mkdtemp(pattern)) return seeds;
    const std::string path = std::string(pattern) + "/seed.avi";
    for (const Kind& k : kinds) {
        tools::MovieRecipe recipe;
        recipe.width = 32;
        recipe.height = 24;
        recipe.frames = 3;
        recipe.soundRate = 8000;
        recipe.video = k.video;
        recipe.sound = k.sound;
        // A kind that can't be written is left out, so fewer than three seeds may come back.
        if (!tools::WriteMovie(path, recipe)) continue;
        std::ifstream in(path, std::ios::binary);
        // These iterators take raw bytes, white space included.
        seeds.push_back({k.name, {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    unlink(path.c_str());
    rmdir(pattern);
    return seeds;
}
