// The save and load screens: pages by buttons, keys and the wheel, the
// confirmation and its answers, saves and loads that fail, and the slot
// panels' text lines.
#include "slot_menus_fixture.h"

namespace {

using tools::SlotButtonBox;
using tools::SlotLookColour;

// Thumbnail colours written as 0xRRGGBB, the form in which the fake slots store them and Shown
// returns them.
constexpr uint32_t RED = 0xC02020, GREEN = 0x20C020, BLUE = 0x2020C0;

// A display line takes at most 26 bytes. A newline ends the line and is dropped, except as a
// line's first byte, where it is kept and counts as one of the 26. The result has as many lines as
// were asked for, with empty ones at the end and surplus text cut off.
TEST(SlotText, DisplayLinesNeverSplitACharacter) {
    const std::string a26(26, 'a');
    // Two-byte characters from byte 1 on: the 13th would take bytes 25 and 26.
    std::string kana = "x";
    // The text is 1 + 20 * 2 = 41 bytes. The first line stops after 12 whole characters at byte
    // 25, one short of the limit, and the second takes the remaining 16 bytes.
    for (int i = 0; i < 20; ++i) kana += "\x82\xa0";
    struct Case { const char* name; std::string text; std::vector<std::string> want; };
    const Case cases[] = {
        {"no newline", a26 + a26 + a26 + "bb", {a26, a26, a26}},
        {"newline within the line", "abc\ndef", {"abc", "def", ""}},
        {"leading newline is kept", "\n" + a26, {"\n" + a26.substr(0, 25), "a", ""}},
        {"newline at byte 26 starts the next line", a26 + "\nxy", {a26, "\nxy", ""}},
        {"two-byte characters", kana, {kana.substr(0, 25), kana.substr(25, 16), ""}},
        {"a lead byte at the end", "ab\x82", {"ab\x82", "", ""}},
        {"empty", "", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SplitSlotText(c.text, 3), c.want);
    }
    // The line count is the caller's: 27 bytes asked for as two lines leave one byte for the
    // second.
    EXPECT_EQ(SplitSlotText(a26 + "b", 2), (std::vector<std::string>{a26, "b"}));
}

TEST_F(SlotMenusFixture, EachScreenOpensOnTheNewestSavesPageWithItsLabel) {
    // A slot's page is its number / 10 and its position there the number % 10. Slots 3 and 13
    // therefore share position 3 on pages 0 and 1, and turning the page must change both the
    // picture and the label in the same panel.
    window.Use(3, 10, RED);
    window.Use(13, 30, GREEN);  // the newest
    window.Use(55, 50, BLUE);   // a quick save is never the newest
    for (int index : {MENU_SAVE, MENU_LOAD}) {
        SCOPED_TRACE(index);
        OpenScreen(index);
        EXPECT_EQ(Screen(index).Page(), 1);
        EXPECT_EQ(Screen(index).Newest(), 13);
        EXPECT_EQ(ShownThumb(3), GREEN);
        EXPECT_TRUE(NearColour(ShownLabel(3), tools::SLOT_NEWEST_COLOUR));
        EXPECT_EQ(ShownThumb(0), index == MENU_SAVE ? tools::SAVE_BACKGROUND_COLOUR : tools::LOAD_BACKGROUND_COLOUR)
            << "an empty slot is the bare background";
        EXPECT_TRUE(NearColour(Shown(SlotButtonBox(11)), SlotLookColour(11, 2))) << "the shown page is pressed";
        EXPECT_TRUE(NearColour(Shown(SlotButtonBox(10)), SlotLookColour(10, 0)));
        // Buttons 10 and up choose the pages, so 10 is page 0 and 11 is page 1.
        ClickId(10);
        EXPECT_EQ(Screen(index).Page(), 0);
        EXPECT_EQ(ShownThumb(3), RED);
        EXPECT_FALSE(NearColour(ShownLabel(3), tools::SLOT_NEWEST_COLOUR));
        Key(VK_ESCAPE);
        RunToEnd();
        EXPECT_FALSE(manager.IsAnyOpen());
    }
}

TEST_F(SlotMenusFixture, PageKeysAndTheWheelWrapAround) {
    struct Case { int index; int startPage; int key; int wheel; int wantPage; };
    // The save screen has pages 0 to 4, and the load screen has a page 5 as well, so the same step
    // back from page 0 ends on 4 in one and on 5 in the other. A negative wheel turn goes forward,
    // like VK_NEXT.
    const Case cases[] = {
        {MENU_SAVE, 0, VK_PRIOR, 0, 4}, {MENU_SAVE, 4, VK_NEXT, 0, 0}, {MENU_SAVE, 2, VK_NEXT, 0, 3},
        {MENU_LOAD, 0, VK_PRIOR, 0, 5}, {MENU_LOAD, 5, VK_NEXT, 0, 0}, {MENU_LOAD, 4, VK_NEXT, 0, 5},
        {MENU_SAVE, 4, 0, -120, 0},     {MENU_SAVE, 0, 0, 120, 4},     {MENU_LOAD, 0, 0, 120, 5},
        {MENU_LOAD, 5, 0, -120, 0},     {MENU_LOAD, 1, 0, -120, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " from " << c.startPage << " key " << c.key << " wheel "
                                        << c.wheel);
        window.slots.clear();
        // One used slot makes its page the opening page: slot 20 opens page 2. Page 5 cannot be
        // reached this way, since its slots never count as newest, so the test goes there with
        // button 16.
        if (c.startPage < 5) window.Use(c.startPage * 10, 1, RED);
        OpenScreen(c.index);
        if (c.startPage == 5) ClickId(16);
        ASSERT_EQ(Screen(c.index).Page(), c.startPage);
        // A key of 0 marks a wheel case.
        if (c.key) Key(c.key);
        else Wheel(c.wheel);
        EXPECT_EQ(Screen(c.index).Page(), c.wantPage);
        RightClick();
        RunToEnd();
        EXPECT_FALSE(manager.IsAnyOpen()) << "a right click closes the list";
    }
}

TEST_F(SlotMenusFixture, TheConfirmationIgnoresPagesAndARightClickOrEscAnswersNo) {
    window.Use(1, 1, RED);
    // Each answer gets a freshly opened screen; the Esc at the end of a round closes the list, so
    // that the next round can open it again.
    for (bool esc : {false, true}) {
        SCOPED_TRACE(esc);
        OpenScreen(MENU_SAVE);
        ClickId(1);
        ASSERT_EQ(Save().Mode(), CSlotPanelMenu::MODE_CONFIRM);
        EXPECT_TRUE(NearColour(Shown(tools::SlotDialogBox().x + 5, tools::SlotDialogBox().y + 5), tools::SLOT_OVERWRITE_COLOUR))
            << "a used slot asks whether to overwrite it";
        // The dialog's thumbnail is 112x84 with its corner at 222, 202, so this point is its
        // middle.
        EXPECT_EQ(Shown(222 + 56, 202 + 42), RED) << "the slot's own thumbnail";
        // The page is checked while the dialog is still up, and the list must then return to the
        // same page with its pictures intact.
        Key(VK_NEXT);
        Wheel(-120);
        EXPECT_EQ(Save().Page(), 0);
        if (esc) Key(VK_ESCAPE);
        else RightClick();
        EXPECT_EQ(Save().Mode(), CSlotPanelMenu::MODE_LIST);
        EXPECT_TRUE(manager.IsOpen(MENU_SAVE));
        EXPECT_EQ(ShownThumb(1), RED);
        Key(VK_ESCAPE);
        RunToEnd();
    }
    EXPECT_TRUE(window.saves.empty());
}

TEST_F(SlotMenusFixture, ASaveBringsTheListBackWithTheNewSaveAndItsLabel) {
    window.Use(1, 1, RED);
    // The save copies the current game's picture, and its date is in 2025 while slot 1's is in
    // 2024, so slot 4 becomes the newest and the label has to move to it.
    window.current.thumb = BLUE;
    OpenScreen(MENU_SAVE);
    ClickId(4);
    ASSERT_EQ(Save().Mode(), CSlotPanelMenu::MODE_CONFIRM);
    // Slot 4 is empty, so the plain dialog is shown and not the overwrite one.
    EXPECT_TRUE(NearColour(Shown(tools::SlotDialogBox().x + 5, tools::SlotDialogBox().y + 5), tools::SLOT_DIALOG_COLOUR));
    ClickId(17);
    EXPECT_EQ(window.saves, std::vector<int>{4});
    EXPECT_EQ(Save().Mode(), CSlotPanelMenu::MODE_LIST);
    EXPECT_TRUE(Save().IsUsed(4));
    EXPECT_EQ(Save().Newest(), 4);
    EXPECT_EQ(ShownThumb(4), BLUE);
    EXPECT_TRUE(NearColour(ShownLabel(4), tools::SLOT_NEWEST_COLOUR));
    EXPECT_FALSE(NearColour(ShownLabel(1), tools::SLOT_NEWEST_COLOUR)) << "the label moved";
    EXPECT_EQ(ShownThumb(1), RED);
}

TEST_F(SlotMenusFixture, AFailedSaveLeavesTheListAsItWas) {
    window.Use(1, 1, RED);
    window.saveFails = true;
    OpenScreen(MENU_SAVE);
    // The count is taken after opening, because opening the screen itself reads slot 1's
    // thumbnail.
    const auto thumbLoads = window.thumbLoads;
    ClickId(4);
    ClickId(17);
    // The fake records the attempt before it fails, so this proves that yes reached the window.
    EXPECT_EQ(window.saves, std::vector<int>{4});
    EXPECT_EQ(window.notices, std::vector<std::string>{"セーブに失敗しました。"});
    EXPECT_EQ(Save().Mode(), CSlotPanelMenu::MODE_LIST);
    EXPECT_FALSE(Save().IsUsed(4));
    EXPECT_EQ(Save().Newest(), 1);
    EXPECT_EQ(window.thumbLoads, thumbLoads) << "no thumbnail was read";
    EXPECT_EQ(ShownThumb(4), tools::SAVE_BACKGROUND_COLOUR);
    EXPECT_TRUE(NearColour(ShownLabel(1), tools::SLOT_NEWEST_COLOUR));
}

TEST_F(SlotMenusFixture, EveryLookIsWholeHoweverWideItsCell) {
    OpenScreen(MENU_LOAD);
    const auto back = SlotButtonBox(15);
    // Look 0 is the normal button and look 1 the highlighted one. The pointer rests on the button
    // for look 1 and in the screen's bottom right corner for look 0.
    for (int look : {0, 1}) {
        SCOPED_TRACE(look);
        Point(look ? back.x + back.w - 4 : 795, look ? back.y + 10 : 595);
        // Sampling 4 pixels inside both the left and the right edge catches a look that is cut
        // short or runs into its neighbour's cell.
        for (int x : {back.x + 4, back.x + back.w - 4})
            EXPECT_TRUE(NearColour(Shown(x, back.y + 10), SlotLookColour(15, look))) << x;
    }
}

TEST_F(SlotMenusFixture, TheKeysChooseASlotAndAnswerYes) {
    OpenScreen(MENU_SAVE);
    // Down focuses slot 0. Right then reaches slot 5 and not 1, because position 5 stands beside
    // position 0 while position 1 does not.
    Key(VK_DOWN);  // the first slot
    Key(VK_RIGHT);  // left and right walk the slots row by row
    Key(VK_RETURN);
    ASSERT_EQ(Save().Mode(), CSlotPanelMenu::MODE_CONFIRM);
    EXPECT_EQ(Save().Selected(), 5);
    EXPECT_TRUE(NearColour(Shown(SlotButtonBox(17)), SlotLookColour(17, 1))) << "yes is highlighted";
    // The confirmation opens with yes already highlighted, so a second Enter saves without another
    // arrow key.
    Key(VK_RETURN);
    EXPECT_EQ(window.saves, std::vector<int>{5});
}

TEST_F(SlotMenusFixture, EmptySlotsOfTheLoadScreenCannotBeReached) {
    window.Use(3, 1, RED);
    OpenScreen(MENU_LOAD);
    ClickId(1);
    EXPECT_EQ(Load().Mode(), CSlotPanelMenu::MODE_LIST) << "a click on an empty slot";
    const auto emptyPanel = SlotButtonBox(1);
    Point(emptyPanel.x + 1, emptyPanel.y + 1);
    EXPECT_EQ(Shown(emptyPanel.x + 1, emptyPanel.y + 1), tools::LOAD_BACKGROUND_COLOUR) << "no frame on hover";
    // The pointer leaves the panels before the arrows are used, so the choice starts from no
    // highlighted slot.
    Point(795, 595);
    // Slot 3 is the only used one, so a single Down must skip 0, 1 and 2.
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(Load().Selected(), 3) << "the arrows pass over empty slots";
    EXPECT_EQ(Load().Mode(), CSlotPanelMenu::MODE_CONFIRM);
}

TEST_F(SlotMenusFixture, ALoadEndsTheScreenAndAFailedOneKeepsItOpen) {
    window.Use(2, 1, RED);
    window.Use(57, 2, GREEN);
    // The failing round has to come first: it leaves the screen open for the second round, whereas
    // a load that works closes it.
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        window.loadFails = fails;
        window.loads.clear();
        if (!manager.IsOpen(MENU_LOAD)) OpenScreen(MENU_LOAD);
        ClickId(16);
        ASSERT_EQ(Load().Page(), 5);
        EXPECT_EQ(ShownThumb(7), GREEN);
        // Slot 57 is position 7 on page 5, so button 7 must be turned into slot 57 by adding 5 *
        // 10.
        ClickId(7);
        ClickId(17);
        EXPECT_EQ(window.loads, std::vector<int>{57});
        if (fails) {
            EXPECT_TRUE(manager.IsOpen(MENU_LOAD));
            EXPECT_EQ(Load().Mode(), CSlotPanelMenu::MODE_LIST);
            EXPECT_FALSE(static_cast<CLoadMenu&>(Load()).IsGameLoaded());
            // Going back to page 0 makes the next round's click on button 16 a real page change
            // again.
            ClickId(10);
        } else {
            EXPECT_TRUE(static_cast<CLoadMenu&>(Load()).IsGameLoaded());
            RunToEnd();
            EXPECT_FALSE(manager.IsAnyOpen());
        }
    }
}

TEST_F(SlotMenusFixture, ThePreviewOfANewSaveIsTheThumbnailTheSaveStores) {
    // The stage shows slot 1 while slot 0 holds another picture.
    ASSERT_TRUE(screen.CreateSlot(1, 800, 600));
    // The two slots differ in colour, so a preview taken from slot 0 instead of the shown slot
    // would not match.
    screen.GetSlot(0)->Clear(0x10, 0x20, 0x30);
    screen.GetSlot(1)->Clear(0xA0, 0x40, 0x10);
    screen.ShowSlot(1, 0, 0);
    std::vector<uint8_t> stored(THUMB_BYTES);
    screen.MakeThumbnail(stored.data(), -1, "");
    // The stage is one flat colour, so the first pixel stands for the whole thumbnail. Its three
    // bytes run blue, green, red and are joined into the 0xRRGGBB form that Shown returns.
    const uint32_t want = uint32_t(stored[0]) | uint32_t(stored[1]) << 8 | uint32_t(stored[2]) << 16;
    OpenScreen(MENU_SAVE);
    ClickId(0);
    EXPECT_EQ(Shown(222 + 56, 202 + 42), want);
}

}  // namespace
