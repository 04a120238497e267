/*
 * Loads images by name out of a temporary game folder and checks the loaded surfaces and the error
 * messages. The files are written first, then opened as a set, and a callback collects what the
 * loader reports.
 */
#include "graphics/image_file_loader.h"

#include <gtest/gtest.h>

#include "resources/image_file_set.h"
#include "tools/images/kkd_writer.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/png_writer.h"
#include "tools/testgame/temp_game.h"

namespace {

TEST(ImageFileLoader, ReadsEachFormatByNameAndReportsWhatIsMissing) {
    const auto png = WritePng(SolidPng(6, 4, 1, 2, 3, 255, 2));
    tools::TempGame game;
    game.AddFolderPart("KKD", {{"BG01.kkp", WriteKkp(png, {{1, 1, 0, 0, 6, 4}})},
                               {"PLAIN.kkp", png},
                               {"MAP.KKD", WriteKkd(5, 2, GreyPalette(), LzssLiteralOnly(std::vector<uint8_t>(16, 7)))}});
    CImageFileSet set;
    ASSERT_TRUE(set.Open(game.Path("KKD"), 0, 0));
    std::vector<std::string> messages;
    const auto show = [&](const std::string& text) { messages.push_back(text); };

    // Stored as BG01.kkp, so names match regardless of case.
    const auto kkp = LoadImageFile(set, "bg01.KKP", false, show);
    ASSERT_TRUE(kkp);
    EXPECT_EQ(kkp->CellCount(), 1u);
    const auto plain = LoadImageFile(set, "PLAIN.kkp", false, show);
    ASSERT_TRUE(plain) << "a plain PNG loads under a container's name";
    EXPECT_FALSE(plain->HasAlphaFlag());
    const auto map = Load256GFile(set, "MAP.KKD");
    ASSERT_TRUE(map);
    // A row of 5 pixels is padded to 8 bytes, which is why two rows needed 16.
    EXPECT_EQ(map->Stride(), 8u);
    EXPECT_TRUE(messages.empty());

    EXPECT_FALSE(LoadImageFile(set, "NONE.kkp", true, show));
    EXPECT_TRUE(messages.empty()) << "quiet";
    EXPECT_FALSE(LoadImageFile(set, "NONE.kkp", false, show));
    // The quiet attempt added nothing, so this is the second attempt's message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "NONE.kkp がオープンできません。");
    EXPECT_FALSE(Load256GFile(set, "NONE.KKD"));
    EXPECT_FALSE(LoadImageFile(set, "MAP.KKD", false, show)) << "not a colour image";
}

}  // namespace
