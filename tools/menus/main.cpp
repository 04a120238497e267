// tm_make_menu_images OUTDIR: writes the menus' pictures and hit masks into
// OUTDIR, the buttons labelled when the Japanese face is installed.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "tools/menus/bar_images.h"
#include "tools/menus/menu_images.h"
#include "tools/menus/menu_label_pen.h"
#include "tools/menus/slot_menu_images.h"
#include "tools/usage.h"

int main(int argc, char** argv) {
    if (argc != 2 || tools::AsksForUsage(argc, argv)) return tools::Usage("tm_make_menu_images OUTDIR");
    try {
        std::filesystem::create_directories(argv[1]);
        const tools::MenuLabelPen pen;
        if (!pen.HasFace()) std::fprintf(stderr, "tm_make_menu_images: no Japanese face, the buttons stay unlabelled\n");
        auto files = tools::MenuImageFiles(&pen);
        for (auto& more : {tools::SlotMenuImageFiles(&pen), tools::BacklogImageFiles(&pen), tools::BarImageFiles(&pen)})
            files.insert(files.end(), more.begin(), more.end());
        for (const auto& file : files) {
            std::ofstream out(std::filesystem::path(argv[1]) / file.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data.data()), std::streamsize(file.data.size()));
            if (!out) throw std::runtime_error("cannot write " + file.name);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tm_make_menu_images: %s\n", e.what());
        return 1;
    }
    return 0;
}
