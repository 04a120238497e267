// tm_make_movie OUT.AVI [FRAMES [FPS [WIDTH HEIGHT]]]: a test movie for the demo.
#include <cstdio>

#include "tools/movies/movie_writer.h"
#include "tools/usage.h"

int main(int argc, char** argv) {
    tools::MovieRecipe recipe;
    if (argc < 2 || argc == 5 || argc > 6 || tools::AsksForUsage(argc, argv) ||
        (argc > 2 && !tools::ParseNumber(argv[2], 1, 100000, recipe.frames)) ||
        (argc > 3 && !tools::ParseNumber(argv[3], 1, 1000, recipe.fps)) ||
        (argc > 5 && (!tools::ParseNumber(argv[4], 2, 4096, recipe.width) ||
                      !tools::ParseNumber(argv[5], 2, 4096, recipe.height))))
        return tools::Usage("tm_make_movie OUT.AVI [FRAMES [FPS [WIDTH HEIGHT]]]");
    if (!tools::WriteMovie(argv[1], recipe)) {
        std::fprintf(stderr, "tm_make_movie: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
