/*
 * Gives the save and load screen tests a window whose save slots live in a map, and helpers that
 * open, click and sample those screens. The menus reach the slots through the window's overridden
 * calls, so a test sets up slots with Use, drives a screen, and then reads the recorded saves,
 * loads and thumbnail reads or the pixels shown. Slot -1 stands for the running game, whose date
 * is now and whose text is in current. The failure flags must be set before the click that is to
 * fail.
 */
#pragma once
// The save and load screens under the menu manager over a real stage, with
// their pictures in a temporary game and save slots kept by the fake window:
// each used slot has a date, two info lines and a thumbnail of one colour.
#include <map>
#include <string>

#include "menus_fixture.h"
#include "resources/save_slot.h"
#include "tools/menus/slot_menu_images.h"
#include "ui/menus/load_menu.h"
#include "ui/menus/save_menu.h"

struct FakeSlot {
    SlotDate date;
    std::string line1, line2;
    uint32_t thumb = 0;  // red, green, blue
};

class SlotWindow : public MenuWindow {
public:
    // Slots from 50 up are left out, being quick saves. The map runs in slot order and the
    // comparison is strict, so of two equal dates the lower slot wins; with no ordinary save the
    // answer is -1.
    int FindNewestSlot() override {
        int newest = -1;
        for (const auto& [s, slot] : slots)
            if (s < 50 && (newest < 0 || Stamp(slot.date) > Stamp(slots[newest].date))) newest = s;
        return newest;
    }
    bool IsSlotUsed(int slot) override { return slots.count(slot) != 0; }
    bool GetSlotDate(int slot, SlotDate& date) override {
        if (slot == -1) {
            date = now;
            return true;
        }
        if (!IsSlotUsed(slot)) return false;
        date = slots[slot].date;
        return true;
    }
    // The block is cleared first and each copy stops one byte short of its line, so both lines end
    // in a zero even when the text is too long; std::string::copy adds none itself.
    bool GetSlotInfo(int slot, char* block) override {
        const FakeSlot* s = slot == -1 ? &current : IsSlotUsed(slot) ? &slots[slot] : nullptr;
        if (!s) return false;
        std::memset(block, 0, SLOT_INFO_BYTES);
        s->line1.copy(block, SLOT_INFO_LINE_BYTES - 1);
        s->line2.copy(block + SLOT_INFO_LINE_BYTES, SLOT_INFO_LINE_BYTES - 1);
        return true;
    }
    // The attempt is logged before the outcome is decided, so failed saves can be counted too. A
    // good save takes the current game's content but is dated now.
    bool SaveSlot(int slot) override {
        saves.push_back(slot);
        if (saveFails) {
            ShowNotice("セーブに失敗しました。");
            return false;
        }
        slots[slot] = current;
        slots[slot].date = now;
        return true;
    }
    bool LoadGame(int slot) override {
        loads.push_back(slot);
        return !loadFails && IsSlotUsed(slot);
    }
    // The strip is one tall picture with an 84-row, 112-pixel-wide cell for each slot number, not
    // for each position: slot 13 starts at row 1092. Only reads that succeed are logged.
    bool LoadSlotThumbnail(int slot) override {
        CSurface* strip = ThumbnailStrip();
        if (!strip || !IsSlotUsed(slot)) return false;
        thumbLoads.push_back(slot);
        for (int y = 84 * slot; y < 84 * slot + 84; ++y)
            for (int x = 0; x < 112; ++x) std::memcpy(strip->Row(y) + size_t(x) * 4, &slots[slot].thumb, 4);
        return true;
    }

    // Packs the date into one number that sorts by time. Each factor is above the largest value of
    // the field it makes room for, 13 for months and 32 for days, so no field spills into the
    // next; saves one minute apart differ by 60.
    static uint64_t Stamp(const SlotDate& d) {
        return ((((uint64_t(d.year) * 13 + d.month) * 32 + d.day) * 24 + d.hour) * 60 + d.minute) * 60 + d.second;
    }
    // A slot saved at minute m of a day in 2024.
    void Use(int slot, int minute, uint32_t thumb, std::string line2 = "") {
        FakeSlot s;
        s.date = SlotDate{2024, 5, 0, 6, 7, uint16_t(minute), 9, 0};
        s.thumb = thumb;
        s.line2 = std::move(line2);
        slots[slot] = s;
    }

    std::map<int, FakeSlot> slots;
    FakeSlot current{SlotDate{2025, 1, 0, 2, 3, 59, 5, 0}, "", "", 0x102030};
    // Later than every date that Use makes, so a slot saved during a test becomes the newest.
    SlotDate now{2025, 1, 0, 2, 3, 59, 5, 0};
    bool saveFails = false, loadFails = false;
    std::vector<int> saves, loads, thumbLoads;
};

// The list is built on the first call and shared afterwards, so the tests of one run do not make
// the pictures again.
inline const std::vector<tools::PackFile>& SlotMenuPictures() {
    static const std::vector<tools::PackFile> files = [] {
        auto all = tools::SlotMenuImageFiles();
        const auto backlog = tools::BacklogImageFiles();
        all.insert(all.end(), backlog.begin(), backlog.end());
        return all;
    }();
    return files;
}

struct SlotMenusFixture : MenuDriverFixture<SlotWindow> {
    SlotMenusFixture() : MenuDriverFixture(SlotMenuPictures()) {}

    CSlotPanelMenu& Save() { return *static_cast<CSlotPanelMenu*>(manager.Menu(MENU_SAVE)); }
    CSlotPanelMenu& Load() { return *static_cast<CSlotPanelMenu*>(manager.Menu(MENU_LOAD)); }
    CSlotPanelMenu& Screen(int index) { return *static_cast<CSlotPanelMenu*>(manager.Menu(index)); }
    // One pass must be enough to get from opening to running. A failed assertion leaves this
    // helper only, and the calling test goes on.
    void OpenScreen(int index) {
        ASSERT_TRUE(manager.Open(index));
        Pass();
        ASSERT_EQ(Screen(index).State(), MENU_STATE_RUNNING);
    }
    void ClickId(int id) { Click(tools::SlotButtonBox(id)); }
    // The middle of the thumbnail in a slot panel shown at a position.
    uint32_t ShownThumb(int position) const {
        const auto b = tools::SlotButtonBox(position);
        return Shown(b.x + 26 + 56, b.y + 10 + 42);
    }
    uint32_t ShownLabel(int position) const {
        const auto b = tools::SlotButtonBox(position);
        return Shown(b.x + 152 + 20, b.y + 8 + 8);
    }
};
