// tm_make_images RECIPES OUTDIR: draws each picture of a recipe file and writes it
// into OUTDIR as a scrambled-PNG container (names ending in .kkp) or a plain PNG.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/images/kkp_writer.h"
#include "tools/images/picture_recipe.h"
#include "tools/images/png_writer.h"
#include "tools/usage.h"

int main(int argc, char** argv) {
    if (argc != 3 || tools::AsksForUsage(argc, argv)) return tools::Usage("tm_make_images RECIPES OUTDIR");
    try {
        std::ifstream recipes(argv[1]);
        if (!recipes) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::filesystem::create_directories(argv[2]);
        std::string line;
        while (std::getline(recipes, line)) {
            const auto recipe = ParsePictureRecipe(line);
            if (!recipe) continue;
            auto bytes = WritePng(recipe->image);
            const std::filesystem::path name = recipe->name;
            std::string ext = name.extension().string();
            for (auto& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            if (ext == ".kkp") bytes = WriteKkp(bytes);
            std::ofstream out(std::filesystem::path(argv[2]) / name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
            if (!out) throw std::runtime_error("cannot write " + recipe->name);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tm_make_images: %s\n", e.what());
        return 1;
    }
    return 0;
}
