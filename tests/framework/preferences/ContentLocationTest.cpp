// Content folders of the effects, kept in the family's preference domain.
#include "ContentLocation.h"
#include "DisplayColors.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Gives each test a home named after itself. current_test_info() is null outside a running test,
// so call this from a test body only.
std::string testName()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

}   // namespace

TEST(ContentLocationTest, DefaultFolderIsStoredOnFirstUseButNotCreated)
{
    // Must come before the first lookup, because the default folder is built from the data home in
    // force at that moment.
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    const std::string expected = (home.dataHome() / "Ostrander/Quarvo Bexel2/Sweepling").string();
    EXPECT_EQ(std::string(getContentLocationRoot("Sweepling")), expected);

    // 260 bytes is the most getString() writes, terminator included.
    char stored[260];
    EXPECT_TRUE(gRegistryHandler.getString("ContentLocation_Sweepling", stored, nullptr));
    EXPECT_EQ(std::string(stored), expected);
    EXPECT_TRUE(std::filesystem::is_directory(home.dataHome()));   // the lookup made the data home
    EXPECT_FALSE(std::filesystem::exists(expected));               // the preset code makes the rest

    // Once stored, the folder stays fixed even when the data home moves.
    home.set("XDG_DATA_HOME", (home.root() / "moved").string());
    // Sweepling was stored before the move and Holdwane was not, so only Holdwane follows the new
    // data home.
    EXPECT_EQ(std::string(getContentLocationRoot("Sweepling")), expected);
    EXPECT_EQ(std::string(getContentLocationRoot("Holdwane")),
              (home.root() / "moved/Ostrander/Quarvo Bexel2/Holdwane").string());
}

// Setting an empty folder is ignored and does not clear the earlier choice. The choice belongs to
// one effect: Prismel still gets its default.
TEST(ContentLocationTest, ChosenFolderReplacesTheStoredOneUnlessEmpty)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    setContentLocationRoot("Sweepling", "/media/music/My Presets");
    EXPECT_STREQ(getContentLocationRoot("Sweepling"), "/media/music/My Presets");
    setContentLocationRoot("Sweepling", "");
    EXPECT_STREQ(getContentLocationRoot("Sweepling"), "/media/music/My Presets");
    EXPECT_STREQ(getContentLocationRoot("Prismel"),
                 (home.dataHome() / "Ostrander/Quarvo Bexel2/Prismel").c_str());
}

TEST(ContentLocationTest, NoDataHomeGivesAnEmptyFolderAndStoresNothing)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    // No directory can be made below a regular file, not even by root, so the failure does not
    // depend on permissions.
    std::ofstream(home.root() / "file") << "x";
    home.set("XDG_DATA_HOME", (home.root() / "file/share").string());   // cannot be created
    EXPECT_STREQ(getContentLocationRoot("Sweepling"), "");
    char stored[260];
    // Nothing may be stored here: a stored folder wins over the default, so an empty one would
    // stay after the data home is back.
    EXPECT_FALSE(gRegistryHandler.getString("ContentLocation_Sweepling", stored, nullptr));
    // The next call tries again.
    home.set("XDG_DATA_HOME", home.dataHome().string());
    EXPECT_STREQ(getContentLocationRoot("Sweepling"),
                 (home.dataHome() / "Ostrander/Quarvo Bexel2/Sweepling").c_str());
}

// Compares the two constants with each other, not with numbers, so changing the display colour
// means changing the text colour with red and blue exchanged.
TEST(ContentLocationTest, DisplayTextDarkIsTheDisplayColourReversed)
{
    EXPECT_EQ(kDisplayTextDark.red, kDisplayColor1.blue);
    EXPECT_EQ(kDisplayTextDark.blue, kDisplayColor1.red);
    EXPECT_EQ(kDisplayColor5.alpha, 200);
}
