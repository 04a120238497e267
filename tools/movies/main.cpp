// tm_make_movie OUT.AVI [FRAMES [FPS [WIDTH HEIGHT]]]: a test movie for the demo.
#include <cstdio>
#include <cstdlib>

#include "tools/movies/movie_writer.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tm_make_movie OUT.AVI [FRAMES [FPS [WIDTH HEIGHT]]]\n");
        return 2;
    }
    tools::MovieRecipe recipe;
    // Arguments left out keep the recipe's defaults; atoi turns text that is no number into 0.
    if (argc > 2) recipe.frames = std::atoi(argv[2]);
    if (argc > 3) recipe.fps = std::atoi(argv[3]);
    // The size counts only as a pair: a WIDTH without a HEIGHT is ignored and the default size
    // stays.
    if (argc > 5) {
        recipe.width = std::atoi(argv[4]);
        recipe.height = std::atoi(argv[5]);
    }
    if (!tools::WriteMovie(argv[1], recipe)) {
        std::fprintf(stderr, "tm_make_movie: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
