/*
 * Runs the packing tool's demo command on a staged folder and opens the result with the same
 * classes that read game data. That ties the packer's output to its readers: names must be found
 * without regard to case or extension, across packs and folder parts. An absent staging folder
 * must still give a set that opens.
 */
#include "resources/file_set.h"
#include "resources/image_file_set.h"
#include "resources/mpx_source.h"

#include "tests/resources/entry_reading.h"
#include "tools/testgame/temp_game.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int RunPacker(const std::string& staging, const std::string& game) {
    const std::string command = std::string(TM_PACK_TOOL) + " demo '" + staging + "' '" + game + "'";
    // The quotes keep paths with spaces whole in the shell; a result of 0 means success.
    return std::system(command.c_str());
}

}  // namespace

TEST(DemoPacking, EverySetOpensThroughItsPacksAndParts) {
    tools::TempGame staging;
    staging.AddFolderPart("KKD", {{"bg02.kkp", {'2'}}, {"bg01.kkp", {'1'}}, {"op_s.KKD", {'m'}}});
    staging.AddFolderPart("DATA", {{"CURSOR.ani", {'c'}}});
    staging.AddFolderPart("ISF", {{"START.isf", {'s'}}, {"a_long_scenario_name.isf", {'l'}}});
    tools::TempGame game;
    ASSERT_EQ(RunPacker(staging.Dir(), game.Dir()), 0);

    // Opened without the set, the base pack must hold all three entries; KKD1 then repeats
    // bg01.kkp as a loose file.
    CMpxSource kkd;
    ASSERT_TRUE(kkd.Open(game.Path("KKD"), 0));
    EXPECT_EQ(kkd.EntryCount(), 3u);
    CImageFileSet images;
    ASSERT_TRUE(images.Open(game.Path("KKD"), 10, 0));
    EXPECT_EQ(images.PartCount(), 3);  // the pack, the folder part KKD1, the cache
    EXPECT_EQ(Entry(images, "BG01"), "1");
    EXPECT_EQ(Entry(images, "op_s.kkd"), "m");
    EXPECT_EQ(game.ReadFile("KKD1/bg01.kkp"), std::vector<uint8_t>{'1'});

    CFileSet data;
    ASSERT_TRUE(data.Open(game.Path("DATA"), 3, 0));
    EXPECT_EQ(data.ProbeType(game.Path("DATA"), 0), PART_PACK);
    EXPECT_EQ(Entry(data, "cursor.ANI"), "c");

    CFileSet scenarios;
    ASSERT_TRUE(scenarios.Open(game.Path("ISF"), 10, 0));
    EXPECT_EQ(Entry(scenarios, "a_long_scenario_name"), "l");
}

TEST(DemoPacking, SucceedsWithNothingStaged) {
    tools::TempGame game;
    ASSERT_EQ(RunPacker(game.Path("no-staging"), game.Dir()), 0);
    CImageFileSet images;
    EXPECT_TRUE(images.Open(game.Path("KKD"), 10, 0));
    // The set opens but is empty, so a lookup misses instead of failing earlier.
    EXPECT_EQ(Entry(images, "BG01"), "<none>");
}
