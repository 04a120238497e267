#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/image_reader.h"
#include "tools/menus/bar_images.h"
#include "tools/menus/menu_images.h"
#include "tools/menus/menu_label_pen.h"
#include "tools/menus/slot_menu_images.h"

namespace {

std::vector<tools::PackFile> AllFiles(const tools::MenuLabelPen* pen) {
    auto files = tools::MenuImageFiles(pen);
    for (auto& more : {tools::SlotMenuImageFiles(pen), tools::BacklogImageFiles(pen), tools::BarImageFiles(pen)})
        files.insert(files.end(), more.begin(), more.end());
    return files;
}

// Null when no file has the name, otherwise whatever LoadKkp gives for the first that does.
std::unique_ptr<CSurface> Picture(const std::vector<tools::PackFile>& files, const std::string& name) {
    for (const auto& f : files)
        if (f.name == name) return CImageReader::LoadKkp(f.data.data(), f.data.size());
    return nullptr;
}

// Both ends are included: Cells(1, 6) is six cells.
std::vector<int> Cells(int first, int last) {
    std::vector<int> cells;
    for (int c = first; c <= last; ++c) cells.push_back(c);
    return cells;
}

// Pixels of the cell's rectangle that differ between the two pictures.
int Ink(const CSurface& labelled, const CSurface& plain, const SurfaceCell& cell) {
    int n = 0;
    for (int y = cell.srcY; y < cell.srcY + cell.height; ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(labelled.Row(y));
        const auto* b = reinterpret_cast<const uint32_t*>(plain.Row(y));
        for (int x = cell.srcX; x < cell.srcX + cell.width; ++x) n += a[x] != b[x];
    }
    return n;
}

// Every button look, the newest-save mark and every dialog's question carry
// their labels: ink in their cells that the plain pictures lack.
TEST(MenuLabels, EveryLabelledLookHoldsInk) {
    const tools::MenuLabelPen pen;
    if (!pen.HasFace()) GTEST_SKIP() << "no Japanese face installed";
    std::vector<int> disabled = Cells(16, 35);
    disabled.insert(disabled.begin(), {11, 12, 13, 14});
    std::vector<int> slotButtons = Cells(1, 25);
    for (int c : {28, 29, 30}) slotButtons.push_back(c);
    std::vector<int> descriptions = Cells(1, 23);
    for (int c : {34, 35, 36, 37, 38}) descriptions.push_back(c);
    const struct {
        const char* file;
        std::vector<int> cells;
    } cases[] = {
        {"kakunin.kkp", Cells(1, 6)},  {"tit_p.kkp", Cells(1, 15)}, {"MENU.kkp", Cells(1, 20)},
        {"op_p.kkp", Cells(1, 139)},   {"op_h.kkp", disabled},      {"sl_p.kkp", slotButtons},
        {"blog_p.kkp", Cells(4, 9)},   {"end_k.kkp", {1}},          {"tit_k.kkp", {1}},
        {"q_save.kkp", {1}},           {"q_load.kkp", {1}},         {"save_k.kkp", {1}},
        {"LOAD_k.kkp", {1}},           {"uwa_k.kkp", {1}},
        // The configuration's descriptions, the backlog's voice marks, the message window's bar.
        {"set_txt.kkp", descriptions}, {"blog_p.kkp", Cells(10, 54)}, {"bar.kkp", Cells(1, 32)},
        // Where a slot shows its picture, an empty one says it is empty.
        {"save_b.kkp", {0}},           {"LOAD_b.kkp", {0}},
    };
    const auto labelledFiles = AllFiles(&pen), plainFiles = AllFiles(nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto labelled = Picture(labelledFiles, c.file), plain = Picture(plainFiles, c.file);
        ASSERT_TRUE(labelled && plain);
        ASSERT_EQ(labelled->BitsPerPixel(), 32);
        ASSERT_EQ(labelled->Width(), plain->Width());
        ASSERT_EQ(labelled->Height(), plain->Height());
        for (int cell : c.cells) {
            ASSERT_LT(uint32_t(cell), labelled->CellCount());
            EXPECT_GE(Ink(*labelled, *plain, labelled->Cell(uint32_t(cell))), 10) << "cell " << cell;
        }
    }
}

// Pixel (x, y) inside a cell's rectangle of a sheet, as red, green, blue.
uint32_t CellPixel(const CSurface& sheet, int cell, int x, int y) {
    const SurfaceCell c = sheet.Cell(uint32_t(cell));
    return reinterpret_cast<const uint32_t*>(sheet.Row(c.srcY + y))[c.srcX + x] & 0xFFFFFF;
}
int Level(uint32_t p) { return int(p >> 16 & 0xFF) + int(p >> 8 & 0xFF) + int(p & 0xFF); }
int Spread(uint32_t p) {
    const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
    return std::max({r, g, b}) - std::min({r, g, b});
}

// A disabled look reads as out of use: greyer and darker than the button's
// other looks, in the game menu and on the message window's bar.
TEST(MenuLooks, DisabledLooksAreDimAndGrey) {
    for (const char* name : {"MENU.kkp", "bar.kkp"}) {
        SCOPED_TRACE(name);
        const auto files = AllFiles(nullptr);
        const auto sheet = Picture(files, name);
        ASSERT_TRUE(sheet);
        const int buttons = std::string(name) == "MENU.kkp" ? 5 : 8;
        for (int b = 0; b < buttons; ++b) {
            const uint32_t disabled = CellPixel(*sheet, 4 + 4 * b, 8, 8);
            EXPECT_LT(Spread(disabled), 24) << "button " << b;
            for (int look = 0; look < 3; ++look)
                EXPECT_LT(Level(disabled), Level(CellPixel(*sheet, 1 + 4 * b + look, 8, 8))) << b << " look " << look;
        }
    }
}

}  // namespace
