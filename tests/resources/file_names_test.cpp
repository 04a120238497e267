/*
 * Tests finding, cutting and adding file name extensions, including the length limits.
 */
#include "resources/file_names.h"

#include <gtest/gtest.h>

TEST(FileNames, ExtensionHelpers) {
    EXPECT_TRUE(HasExtension("a.b"));
    EXPECT_FALSE(HasExtension("ab"));
    // A dot after 260 characters no longer counts as an extension.
    EXPECT_FALSE(HasExtension(std::string(260, 'a') + ".x"));
    EXPECT_EQ(StripExtension("BG01.kkp", 100), "BG01");
    // The second argument caps the result's length.
    EXPECT_EQ(StripExtension("BG01.kkp", 2), "BG");
    EXPECT_EQ(StripExtension("BG01", 100), "BG01");
    std::string name = "START";
    AppendDefaultExt(name, ".isf");
    EXPECT_EQ(name, "START.isf");
    AppendDefaultExt(name, ".isf");
    EXPECT_EQ(name, "START.isf");
}
