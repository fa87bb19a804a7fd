// The support-information file on the desktop.
#include "SupportInfo.h"
#include "ISystemFacts.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>

namespace {

// 3 March 2024, 09:05:07 local time, on a made-up computer in a made-up host.
class FixedFacts : public MacOS::CLinuxSystemFacts
{
public:
    // The broken-down local time goes through mktime, so the fixed moment reads 09:05:07 in
    // whatever time zone the test runs.
    std::time_t now() const override
    {
        std::tm fields{};
        // tm_year counts from 1900 and tm_mon from 0, so the year is stored as 124 and March as 2.
        fields.tm_year = 2024 - 1900;
        fields.tm_mon = 2;
        fields.tm_mday = 3;
        fields.tm_hour = 9;
        fields.tm_min = 5;
        fields.tm_sec = 7;
        // A negative value lets mktime work out whether daylight time applies on that date; a
        // fixed 0 would move the hour wherever it does.
        fields.tm_isdst = -1;
        return std::mktime(&fields);
    }
    MacOS::KernelVersion kernelVersion() const override { return {6, 1, 76}; }
    std::string distributionName() const override { return "Debian GNU/Linux 12 (bookworm)"; }
    // Megahertz and megabytes go in, larger units are expected out: 2400 becomes "2.4 GHz" and the
    // 16384 below becomes "16 GB" in kSystemText.
    double processorMHz() const override { return 2400; }
    double memoryMB() const override { return 16384; }
    std::string userFullName() const override { return "Ada Lovelace"; }
    std::string userLoginName() const override { return "ada"; }
    std::string executablePath() const override { return mExecutable; }
    bool hasMainBundle() const override { return mHasBundle; }
    // Two keys are answered; for any other the result is false and value is left as the caller
    // passed it. No key here gives a vendor, and kHostText expects "unknown" for it.
    bool mainBundleValue(const std::string& key, std::string& value) const override
    {
        if (key == "CFBundleExecutable") {
            value = "Host";
            return true;
        }
        if (key == "CFBundleShortVersionString") {
            value = "8.1";
            return true;
        }
        return false;
    }

    // The executable lies deep inside the bundle, while kHostText expects the path to end at
    // "/Applications/Host.app". Tests may overwrite both fields before asking for a text, as the
    // fixture registers the object by address.
    std::string mExecutable = "/Applications/Host.app/Contents/MacOS/Host";
    bool mHasBundle = true;
};

// Registers mFacts as the source of system facts for the length of one test. The address is taken
// in the constructor body, when the members are already built, and the destructor withdraws it
// before they are destroyed, so the fixture's own facts are never left registered after their end.
class SupportInfoTest : public ::testing::Test
{
protected:
    SupportInfoTest() : mHome(TARSIS_TEST_BINARY_DIR, "SupportInfo") { MacOS::setSystemFacts(&mFacts); }
    ~SupportInfoTest() override { MacOS::setSystemFacts(nullptr); }

    TestSupport::TemporaryHome mHome;
    FixedFacts mFacts;
};

// The date and time have to match FixedFacts::now(), and the remaining lines its other values; a
// change there needs the same change here.
const char kSystemText[] = "2024-03-03 09:05:07\n\n"
                           "-\n- System\n-\n\n"
                           "Linux 6.1.76 (Debian GNU/Linux 12 (bookworm))\n\n"
                           "Processor  : 2.4 GHz\n"
                           "Installed memory (RAM): 16 GB\n"
                           "\nUser       : Ada Lovelace (ada)\n";

const char kHostText[] = "\n-\n- Host\n-\n\n"
                         "Executable : /Applications/Host.app\n\n"
                         "VERSIONINFO\n"
                         "Name       : Host\nVendor     : unknown\nVersion    : 8.1\n"
                         "MaxBufSize : 512\nSamplerate : 48000\nInterface  : VST3\n\n";

const char kProductText[] = "-\n- Product\n-\n\n"
                            "Vendor     : Ostrander Sound / dornvale Audio\n"
                            "Product    : Quarvo Sweepling\n"
                            "Version    : 1.0.9\n"
                            "Platform   : Linux_64\n"
                            "\n";

// Binary mode keeps the line endings as stored, so comparisons are byte for byte. A file that
// can't be opened gives an empty string.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}   // namespace

TEST_F(SupportInfoTest, FileOnTheDesktopHoldsEverySectionInOrder)
{
    const std::string extra = "\n-\n- Product specific\n-\n\nCont.Locat.: /home/ada/Presets\n\n";
    dumpSupportFileToDesktop("Quarvo Sweepling", 48000.0f, 512, "1.0.9", "VST3", extra.c_str(), nullptr);
    // The time in the name has underscores where the text inside the file has colons: 09_05_07
    // against 09:05:07.
    const auto file = mHome.desktop() / "Quarvo Sweepling_support_2024-03-03 09_05_07.txt";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(readFile(file), std::string(kSystemText) + kHostText + kProductText + extra);

    // Written again, the file is replaced, not appended to; both extra texts follow the product.
    dumpSupportFileToDesktop("Quarvo Sweepling", 48000.0f, 512, "1.0.9", "VST3", "one\n", "two\n");
    // The clock stands still, so the second call arrives at the same file name; with a moving
    // clock it could create a second file and replacement would go untested.
    EXPECT_EQ(readFile(file), std::string(kSystemText) + kHostText + kProductText + "one\ntwo\n");
}

TEST_F(SupportInfoTest, HostTextWithoutBundleOrInterface)
{
    mFacts.mHasBundle = false;
    mFacts.mExecutable = "/usr/bin/ardour7";
    // The rate has a fraction to show that the text holds a whole number, 44100 for 44100.4, and
    // the null interface has to come out as "unknown".
    char* host = getHostInfo(1024, 44100.4f, nullptr);
    ASSERT_NE(host, nullptr);
    EXPECT_STREQ(host, "\n-\n- Host\n-\n\nExecutable : /usr/bin/ardour7\n\nVERSIONINFO\nnot available!\n\n"
                       "MaxBufSize : 1024\nSamplerate : 44100\nInterface  : unknown\n\n");
    freeHostInfo(host);
    // Both release functions have to accept null without crashing; there is no result to check.
    freeHostInfo(nullptr);
    freeSystemInfo(nullptr);
}

TEST_F(SupportInfoTest, LongFactsAreCutAndStayWithinTheText)
{
    struct LongUser : FixedFacts
    {
        std::string userFullName() const override { return std::string(1000, 'n'); }
    } facts;
    MacOS::setSystemFacts(&facts);
    char* system = getSystemInfo();
    ASSERT_NE(system, nullptr);
    // Each line is built in 256 bytes: the user line keeps its first 255 characters.
    const std::string text = system;
    // The search begins at the newline before "User", which counts towards the 255. The label with
    // it takes 14 characters, so 241 of the 1000 letters remain, and the login name and closing
    // newline are cut off. As this line is the last, the rest of the text is its length.
    const size_t user = text.find("\nUser       : ");
    ASSERT_NE(user, std::string::npos);
    EXPECT_EQ(text.size() - user, 255u);
    freeSystemInfo(system);
}

TEST_F(SupportInfoTest, LinuxFactsDescribeThisComputer)
{
    MacOS::CLinuxSystemFacts facts;
    // These values come from the machine running the test, so only loose lower bounds and
    // non-empty texts can be expected.
    EXPECT_GT(facts.kernelVersion().major, 2);
    EXPECT_GT(facts.memoryMB(), 64.0);
    EXPECT_FALSE(facts.userLoginName().empty());
    EXPECT_FALSE(facts.executablePath().empty());
    std::string name;
    EXPECT_TRUE(facts.mainBundleValue("CFBundleExecutable", name));
    // This is the name of the running test program itself; renaming that program means changing
    // the expected text.
    EXPECT_EQ(name, "framework_system_tests");
    EXPECT_FALSE(facts.mainBundleValue("CFBundleIdentifier", name));
}
