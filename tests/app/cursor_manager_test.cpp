/*
 * Checks which cursor handle the manager gives the host. Ids map onto 46 slots, the first 14 of
 * which are filled from the start. A normal slot is kept underneath while a temporary one may
 * cover it, and a record of the slot shown lets Apply skip a cursor that is already up. The
 * fixture registers a headless host, whose current cursor is compared with the manager's handles.
 */
#include "app/cursor_manager.h"

#include <gtest/gtest.h>

#include "platform/headless_host.h"
#include "tools/cursors/cursor_writer.h"

namespace {

class CursorTest : public testing::Test {
protected:
    void SetUp() override { platform::SetHost(&m_host); }
    void TearDown() override { platform::SetHost(nullptr); }
    // Builds the cursor file in memory, so no data set is needed, unlike LoadCustom, which looks a
    // file up by name.
    bool Load(CCursorManager& set, int id) {
        const auto bytes = tools::WriteCursorFile({tools::MakeHalfCursor(32, 32, 1, 2, 3, 32)});
        return set.LoadCustomFromMemory(id, bytes.data(), bytes.size());
    }
    platform::HeadlessHost m_host;
};

// The slot is (id + 14) modulo 46: 31 gives 45, and 32 gives 46, which wraps to 0.
TEST(CursorSlots, MapIdsModuloFortySix) {
    const struct {
        int id, slot;
    } cases[] = {{-14, 0}, {-2, 12}, {-1, 13}, {0, 14}, {31, 45}, {32, 0}, {45, 13}, {46, 14}};
    for (const auto& c : cases) EXPECT_EQ(CCursorManager::SlotOf(c.id), c.slot) << c.id;
}

TEST_F(CursorTest, NormalAndTemporaryCursors) {
    CCursorManager set;
    for (int slot = 0; slot < 14; ++slot) EXPECT_TRUE(set.HasCursor(slot)) << slot;
    EXPECT_FALSE(set.HasCursor(14));
    EXPECT_EQ(set.GetNormalSlot(), 1);

    set.SetNormal(-2);
    EXPECT_EQ(m_host.CurrentCursor(), set.GetHandle(12));
    set.SetTemporary(-14);
    EXPECT_EQ(m_host.CurrentCursor(), set.GetHandle(0));
    set.SetNormal(-5);  // drops the temporary cursor
    EXPECT_EQ(set.GetTemporarySlot(), -1);
    EXPECT_EQ(m_host.CurrentCursor(), set.GetHandle(9));

    set.SetTemporary(-1);
    set.EndTemporary();  // it was shown: the normal cursor comes back
    EXPECT_EQ(m_host.CurrentCursor(), set.GetHandle(9));
    set.SetTemporary(0);  // an empty slot: nothing happens
    EXPECT_EQ(set.GetTemporarySlot(), -1);
    // Changes the host's cursor without telling the manager, whose record still says slot 9. This
    // is what tells Refresh, which sets it again, from Apply, which does not.
    m_host.SetCursor(0);
    set.Refresh();  // sets the cursor even when it is recorded as shown
    EXPECT_EQ(m_host.CurrentCursor(), set.GetHandle(9));
    m_host.SetCursor(0);
    set.Apply(9);   // recorded as shown: nothing
    EXPECT_EQ(m_host.CurrentCursor(), 0u);
    set.SetNormal(-15);  // ids below -14 are refused
    EXPECT_EQ(set.GetNormalSlot(), 9);
}

TEST_F(CursorTest, LoadingIntoTheNormalSlotFallsBackToTheUpArrow) {
    CCursorManager set;
    ASSERT_TRUE(Load(set, 3));
    set.SetNormal(3);
    set.SetTemporary(3);
    EXPECT_EQ(set.GetShownSlot(), 17);
    // 49 + 14 = 63, and 63 - 46 = 17, the slot in use. Replacing its cursor drops both uses of it
    // and leaves no slot recorded as shown.
    ASSERT_TRUE(Load(set, 3 + 46));  // the same slot
    EXPECT_EQ(set.GetNormalSlot(), 1);
    EXPECT_EQ(set.GetTemporarySlot(), -1);
    EXPECT_EQ(set.GetShownSlot(), -1);

    const uint32_t kept = set.GetHandle(17);
    const uint8_t junk[] = {0, 0, 2, 0, 1, 0};
    EXPECT_FALSE(set.LoadCustomFromMemory(3, junk, sizeof junk));
    EXPECT_EQ(set.GetHandle(17), kept) << "a failed load keeps the old cursor";
    EXPECT_FALSE(set.LoadCustom(4, "CURSOR.cur")) << "no data set";
}

}  // namespace
