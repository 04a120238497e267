#include "ui/menus/look_atlas.h"

#include "graphics/surface.h"
#include "ui/layer/sys_menu.h"

#include <gtest/gtest.h>

namespace {

// Looks larger than any fixed work layer still fit: each button's looks side
// by side, the rows below each other.
TEST(LookAtlas, TheWorkLayerHoldsEveryLookOfEveryButton) {
    CSurface sheet;
    ASSERT_TRUE(sheet.Create32Bit(4, 4, true));
    const SurfaceCell cells[] = {
        {0, 0, 0, 0, 4, 4},         // the whole sheet
        {0, 0, 0, 0, 300, 100},     // button 0: three looks of 300 x 100
        {0, 0, 0, 0, 300, 100},
        {0, 0, 0, 0, 310, 120},
        {0, 0, 0, 0, 50, 20},       // button 1: one narrow look
    };
    sheet.SetCells(cells, 5);
    ButtonImageRec buttons[3] = {};
    ASSERT_TRUE(CSysMenu::SetButtonImages(&buttons[0], 1, 2, 1, 2, 3, -1));
    ASSERT_TRUE(CSysMenu::SetButtonImages(&buttons[1], 1, 2, 4, -1, -1, -1));
    // A cell the sheet lacks takes no room.
    ASSERT_TRUE(CSysMenu::SetButtonImages(&buttons[2], 1, 2, 99, -1, -1, -1));

    const LayerSize size = LookAtlasSize(&sheet, buttons, 3);
    EXPECT_EQ(size.width, 910);
    EXPECT_EQ(size.height, 140);
    const LayerSize none = LookAtlasSize(nullptr, buttons, 3);
    EXPECT_EQ(none.width, 1);
    EXPECT_EQ(none.height, 1);
}

}  // namespace
