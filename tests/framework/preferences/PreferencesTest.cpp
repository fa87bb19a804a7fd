// The two preference stores of a product family.
#include "COSPreferences.h"
#include "CRegistryHandler.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string testName()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

}   // namespace

// Company and product together form the domain, and the domain plus ".prefs" names the file in the
// configuration home. Changing either string therefore leads to a different store.
TEST(PreferencesTest, StringsRoundTripInTheFamilyDomain)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    COSPreferences preferences("OSTRANDER", "Quarvo Bexel 2");
    EXPECT_EQ(preferences.getDomain(), "com.OSTRANDER.plugins.Quarvo Bexel 2");
    ASSERT_TRUE(preferences.setString("ContentLocation_Sweepling", "/home/ada/Presets/Sweepling"));
    EXPECT_TRUE(std::filesystem::exists(home.configHome() / "com.OSTRANDER.plugins.Quarvo Bexel 2.prefs"));

    // Another bundle of the family, and the update service's handler, see the value at once.
    COSPreferences otherBundle("OSTRANDER", "Quarvo Bexel 2");
    // Both readers are built after the write and have only the names in common with the writer, so
    // the value must reach them through the store.
    Core::CRegistryHandler updateService("OSTRANDER", "Quarvo Bexel 2");
    char out[260];
    EXPECT_TRUE(otherBundle.getString("ContentLocation_Sweepling", out, "0"));
    EXPECT_STREQ(out, "/home/ada/Presets/Sweepling");
    EXPECT_TRUE(updateService.getString("ContentLocation_Sweepling", out, nullptr));
    EXPECT_STREQ(out, "/home/ada/Presets/Sweepling");
}

// The two classes share the store but not the rule for empty text. The bundle store refuses it and
// keeps the old value; the handler stores it, and it then counts as found, so "default" is not
// used.
TEST(PreferencesTest, EmptyValuesAreRefusedOnlyByTheBundleStore)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    COSPreferences preferences("OSTRANDER", "Quarvo Bexel 2");
    Core::CRegistryHandler handler("OSTRANDER", "Quarvo Bexel 2");
    char out[260];

    ASSERT_TRUE(preferences.setString("Key", "kept"));
    EXPECT_FALSE(preferences.setString("Key", ""));
    EXPECT_TRUE(preferences.getString("Key", out, nullptr));
    EXPECT_STREQ(out, "kept");

    EXPECT_TRUE(handler.setString("Key", ""));
    EXPECT_TRUE(handler.getString("Key", out, "default"));
    EXPECT_STREQ(out, "");
}

// The output buffer holds 260 bytes with the terminator, so 259 characters fit. A stored value of
// 260 is not cut but treated as missing, while a default that is too long is cut to 259.
TEST(PreferencesTest, MissingUnfitAndInvalidValuesLeaveTheDefault)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    Core::CRegistryHandler handler("OSTRANDER", "Quarvo Bexel 2");
    ASSERT_TRUE(handler.setString("Fits", std::string(259, 'f').c_str()));
    ASSERT_TRUE(handler.setString("TooLong", std::string(260, 'x').c_str()));

    struct Case
    {
        const char* label;
        const char* key;
        const char* defaultValue;
        bool isFound;
        std::string expected;
    };
    // Has to outlive the table, which keeps only a pointer into it.
    const std::string longDefault(400, 'd');
    const Case cases[] = {
        {"missing", "LastCheck", "0", false, "0"},
        {"missing, no default", "LastCheck", nullptr, false, ""},
        {"259 bytes fit", "Fits", "0", true, std::string(259, 'f')},
        {"260 bytes do not", "TooLong", "0", false, "0"},
        {"default cut to the buffer", "LastCheck", longDefault.c_str(), false, std::string(259, 'd')},
        {"null key", nullptr, "0", false, "0"},
        {"key not UTF-8", "Bad\xFF", "0", false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Eight guard bytes follow the 260 that may be written; they must still hold '#' after the
        // call.
        char out[260 + 8];
        std::memset(out, '#', sizeof out);
        EXPECT_EQ(handler.getString(c.key, out, c.defaultValue), c.isFound);
        EXPECT_EQ(std::string(out), c.expected);
        EXPECT_EQ(std::string(out + 260, 8), std::string(8, '#'));   // nothing past 260 bytes
    }
    EXPECT_FALSE(handler.setString(nullptr, "x"));
    EXPECT_FALSE(handler.setString("Key", nullptr));
    // 0xC3 opens a two-byte UTF-8 sequence that never ends, and 0xFF cannot occur in UTF-8 at all.
    // Text like this is refused on writing, for values and for keys.
    EXPECT_FALSE(handler.setString("Key", "bad \xC3"));
    EXPECT_FALSE(handler.setString("Bad\xFF", "x"));
}
