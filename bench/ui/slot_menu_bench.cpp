// Opening the save screen with all 60 slots used: the thumbnails read into
// the strip, the ten panels of the newest save's page drawn with their texts,
// the button looks and the preview composed and the picture put on screen
// (fades off), up to the screen running. Beside it a memcpy of one 800x600
// frame in the same iteration; the goal is three frames of 17 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench/null_stage_window.h"
#include "core/virtual_keys.h"
#include "graphics/screen.h"
#include "graphics/stage_window.h"
#include "graphics/surface.h"
#include "resources/image_file_set.h"
#include "resources/save_slot.h"
#include "tools/menus/slot_menu_images.h"
#include "tools/testgame/temp_game.h"
#include "ui/layer/sys_menu_manager.h"
#include "bench/ui/null_ui_window.h"

namespace {

constexpr size_t FRAME_BYTES = 800 * 600 * 4;
constexpr int SLOTS = 60;

// Every slot used, each with its own thumbnail pixels, date and two full info lines.
class SlotsWindow : public NullUiWindow {
public:
    explicit SlotsWindow(CScreen& stage, CImageFileSet& images) : m_stage(stage), m_images(images) {
        for (int s = 0; s < SLOTS; ++s) m_thumbs.emplace_back(SLOT_THUMB_PIXEL_BYTES, uint8_t(3 * s));
    }
    CSysMenuManager* manager = nullptr;

    CScreen* Stage() override { return &m_stage; }
    CImageFileSet* ImageSet() override { return &m_images; }
    CSurface* MenuBackground() override { return manager->Background(); }
    CSurface* ThumbnailStrip() override { return manager->ThumbnailStrip(); }
    bool GetSlotInfo(int, char* block) override {
        std::memset(block, 0, SLOT_INFO_BYTES);
        const std::string title = "Chapter three: the long road home";
        const std::string text(78, 'a');
        title.copy(block, SLOT_INFO_LINE_BYTES - 1);
        text.copy(block + SLOT_INFO_LINE_BYTES, SLOT_INFO_LINE_BYTES - 1);
        return true;
    }
    int FindNewestSlot() override { return 27; }
    bool IsSlotUsed(int slot) override { return slot >= 0 && slot < SLOTS; }
    bool GetSlotDate(int, SlotDate& date) override {
        date = SlotDate{2025, 3, 0, 14, 21, 5, 9, 0};
        return true;
    }
    // As the main window does: 3-byte pixels from the slot into 4-byte ones of the strip.
    bool LoadSlotThumbnail(int slot) override {
        CSurface* strip = ThumbnailStrip();
        const uint8_t* from = m_thumbs[size_t(slot)].data();
        for (int y = 0; y < 84; ++y) {
            uint8_t* row = strip->Row(84 * slot + y);
            for (int x = 0; x < 112; ++x, from += 3) {
                std::memcpy(row + size_t(x) * 4, from, 3);
                row[size_t(x) * 4 + 3] = 0;
            }
        }
        return true;
    }

private:
    CScreen& m_stage;
    CImageFileSet& m_images;
    std::vector<std::vector<uint8_t>> m_thumbs;
};

void BM_OpenSaveScreenWithAllSlotsUsed(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    tools::TempGame game;
    game.AddFolderPart("KKD", tools::SlotMenuImageFiles());
    CImageFileSet images;
    NullStageWindow stageWindow;
    CScreen stage(&stageWindow);
    if (!stage.Init() || !images.Open(game.Path("KKD"), 0, 0)) {
        state.SkipWithError("no stage or pictures");
        return;
    }
    SlotsWindow window(stage, images);
    CSysMenuManager manager(window);
    window.manager = &manager;
    if (!manager.Create()) {
        state.SkipWithError("no menus");
        return;
    }
    std::vector<uint8_t> from(FRAME_BYTES, 1), to(FRAME_BYTES, 2);
    std::vector<double> ratios;
    uint32_t now = 1000;
    for (auto _ : state) {
        const auto start = Clock::now();
        manager.Open(MENU_SAVE);
        manager.Update(now += 17);
        benchmark::ClobberMemory();
        const auto opened = Clock::now();
        std::memcpy(to.data(), from.data(), FRAME_BYTES);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto copied = Clock::now();
        const std::chrono::duration<double> work = opened - start, copy = copied - opened;
        state.SetIterationTime(work.count());
        if (copy.count() > 0) ratios.push_back(work.count() / copy.count());
        // Closed outside the time: back, then the pass that ends the screen.
        manager.OnKeyDown(VK_ESCAPE);
        manager.Update(now += 17);
        manager.Update(now += 17);
    }
    if (!ratios.empty()) {
        const auto middle = ratios.begin() + std::ptrdiff_t(ratios.size() / 2);
        std::nth_element(ratios.begin(), middle, ratios.end());
        state.counters["x_memcpy"] = *middle;
    }
}
BENCHMARK(BM_OpenSaveScreenWithAllSlotsUsed)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
