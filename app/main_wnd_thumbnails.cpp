// The save slots' thumbnails in the menu manager's thumbnail strip.
#include "app/main_wnd.h"
#include "graphics/surface.h"
#include "resources/save_file.h"
#include "resources/save_slot.h"
#include "ui/layer/sys_menu_manager.h"

#include <cstring>

namespace {
// Copies a save slot's 112x84 picture out of its save section into a strip stacking 60 of them,
// widening three-byte pixels to four.
constexpr int THUMB_WIDTH = 112, THUMB_HEIGHT = 84, SLOT_COUNT = 60;
}

bool CMainWnd::LoadSlotThumbnail(int slot) {
    CSurface* strip = GetThumbnailStrip();
    // The last slot, 59, ends at row 84 * 60 - 1 = 5039.
    if (!strip || slot < 0 || slot >= SLOT_COUNT || strip->Height() < THUMB_HEIGHT * SLOT_COUNT) return false;
    const auto data = theSaveFile.SectionData(slot);
    // A short or empty section leaves the strip's old pixels untouched.
    if (data.size() < SLOT_THUMB_PIXELS_OFFSET + SLOT_THUMB_PIXEL_BYTES) return false;
    const uint8_t* from = data.data() + SLOT_THUMB_PIXELS_OFFSET;
    for (int y = 0; y < THUMB_HEIGHT; ++y) {
        uint8_t* row = strip->Row(THUMB_HEIGHT * slot + y);
        // The source rows are packed without padding, so from runs on across them.
        for (int x = 0; x < THUMB_WIDTH; ++x, from += 3) {
            std::memcpy(row + size_t(x) * 4, from, 3);
            row[size_t(x) * 4 + 3] = 0;
        }
    }
    return true;
}
