// Per-user preference domains as key/value files.
#include "CPreferenceDomain.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

using MacOS::CPreferenceDomain;

namespace {

// Values are written through one CPreferenceDomain and mostly read through another of the same
// name, so they have to pass through the file in the config home. Each test first sets up a
// TemporaryHome named after the running test by testName, and makes its domains after that.
// Besides plain storage, the tests cover two writers at once, damaged files, and names or folders
// that cannot be used.
std::string testName()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

}   // namespace

TEST(CPreferenceDomainTest, ValuesRoundTripThroughTheFileAndReachOtherInstances)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    CPreferenceDomain writer("com.example.plugins.Family 2");
    // The domain name becomes the file name unchanged, space included, with .prefs added.
    EXPECT_EQ(writer.getFilePath(), (home.configHome() / "com.example.plugins.Family 2.prefs").string());

    // Tabs and line ends separate the fields and lines of the file, so they must be escaped in it;
    // a backslash followed by "t" must come back as those two characters, not as a tab.
    const std::string awkward = "tab\there\nnew line \\ back\\t slash\r end \xC3\xA4";
    ASSERT_TRUE(writer.setValue("Plain", "/home/user/Presets"));
    ASSERT_TRUE(writer.setValue("Awkward\tkey", awkward));
    ASSERT_TRUE(writer.setValue("Empty", ""));
    ASSERT_TRUE(writer.setValue("Plain", "/changed"));
    // An empty value is stored, but an empty key is refused.
    EXPECT_FALSE(writer.setValue("", "no key"));

    CPreferenceDomain reader("com.example.plugins.Family 2");   // another bundle's copy
    // The preset text shows that a failed lookup leaves the output alone.
    std::string value = "untouched";
    EXPECT_FALSE(reader.copyValue("Missing", value));
    EXPECT_EQ(value, "untouched");
    ASSERT_TRUE(reader.copyValue("Plain", value));
    EXPECT_EQ(value, "/changed");
    ASSERT_TRUE(reader.copyValue("Awkward\tkey", value));
    EXPECT_EQ(value, awkward);
    ASSERT_TRUE(reader.copyValue("Empty", value));
    EXPECT_EQ(value, "");
    // Nothing but the store and its lock is left in the folder (no temporary files).
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home.configHome()))
        ++files;
    EXPECT_EQ(files, 2);
}

TEST(CPreferenceDomainTest, TwoBundlesWritingAtOnceLoseNothing)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    constexpr int kWrites = 40;
    // Each thread has its own object for the same file, so every setValue must add to what the
    // other has written; saving an older copy would drop the other's keys.
    auto writeMany = [](const std::string& prefix) {
        CPreferenceDomain domain("com.example.plugins.Shared");
        for (int index = 0; index < kWrites; ++index)
            EXPECT_TRUE(domain.setValue(prefix + std::to_string(index), std::to_string(index)));
    };
    std::thread first(writeMany, "first");
    std::thread second(writeMany, "second");
    first.join();
    second.join();

    CPreferenceDomain domain("com.example.plugins.Shared");
    // The prefixes keep the keys apart, first0 to first39 and second0 to second39, so all 80 must
    // be present.
    for (const char* prefix : {"first", "second"}) {
        for (int index = 0; index < kWrites; ++index) {
            std::string value;
            EXPECT_TRUE(domain.copyValue(prefix + std::to_string(index), value)) << prefix << index;
            EXPECT_EQ(value, std::to_string(index));
        }
    }
}

TEST(CPreferenceDomainTest, DamagedFileKeepsWhatParsesAndStaysWritable)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    CPreferenceDomain domain("com.example.plugins.Damaged");
    // The file is written directly here, and an ofstream does not create missing folders.
    std::filesystem::create_directories(home.configHome());
    // Only the Good line is well formed below the header; the others lack a tab, use the unknown
    // escape \q, have no key, or end the key in a lone backslash.
    std::ofstream(domain.getFilePath(), std::ios::binary)
        << "tarsis-preferences 1\nGood\tvalue\nno tab here\nBad\\q\tescape\n\tno key\nTrailing\\\tx\n";
    std::string value;
    EXPECT_TRUE(domain.copyValue("Good", value));
    EXPECT_EQ(value, "value");
    EXPECT_FALSE(domain.copyValue("Bad\\q", value));
    EXPECT_TRUE(domain.setValue("New", "1"));
    EXPECT_TRUE(domain.copyValue("Good", value));

    // A file of some other format is not ours to read: it counts as empty.
    std::ofstream(domain.getFilePath(), std::ios::binary) << "Good\tvalue\n";
    EXPECT_FALSE(domain.copyValue("Good", value));
}

TEST(CPreferenceDomainTest, UnusableDomainsAndFoldersFail)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    // A name with slashes could lead out of the config home: "com.a/.." cancels itself and the
    // second ".." climbs above it.
    for (const char* name : {"", ".hidden", "com.a/../../escape"}) {
        SCOPED_TRACE(name);
        CPreferenceDomain domain(name);
        EXPECT_FALSE(domain.isUsable());
        EXPECT_EQ(domain.getFilePath(), "");
        EXPECT_FALSE(domain.setValue("Key", "value"));
    }
    // A config home that is a file cannot hold the store.
    std::ofstream(home.root() / "not-a-folder") << "x";
    home.set("XDG_CONFIG_HOME", (home.root() / "not-a-folder").string());
    CPreferenceDomain domain("com.example.plugins.Blocked");
    EXPECT_FALSE(domain.setValue("Key", "value"));
    std::string value;
    EXPECT_FALSE(domain.copyValue("Key", value));
}
