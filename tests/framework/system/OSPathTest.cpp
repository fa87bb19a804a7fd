// Lookup of the system folders by kind.
#include "OSPath.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Gives each test a home folder of its own. It may be called only while a test runs, since
// current_test_info() is null otherwise.
std::string testName()
{
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

std::string freeForm(int kind, const char* subPath, size_t capacity = 2048)
{
    // The filler makes an untouched buffer visible: if getOSPath wrote nothing, the result would
    // be a row of '#' and not the empty string expected on failure.
    std::string out(capacity, '#');
    getOSPath(out.data(), kind, subPath, capacity);
    return out.c_str();
}

}   // namespace

TEST(OSPathTest, KindsSubPathsAndFailures)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    const std::string desktop = home.desktop().string() + "/";
    const std::string data = home.dataHome().string() + "/";
    struct Case
    {
        const char* label;
        int kind;
        const char* subPath;
        std::string expected;
    };
    // A null sub-path gives the folder alone with its slash. The three support kinds share one
    // data folder here, and a backslash in the sub-path is passed on unchanged.
    const Case cases[] = {
        {"desktop ends in a slash", kOSPathDesktop, nullptr, desktop},
        {"desktop and file", kOSPathDesktop, "x.txt", desktop + "x.txt"},
        {"computer-wide support", kOSPathLocalApplicationSupport, "Ostrander/", data + "Ostrander/"},
        {"shared support", kOSPathSharedApplicationSupport, nullptr, data},
        {"user support", kOSPathUserApplicationSupport, "a\\b", data + "a\\b"},
        {"unknown kind", 7, "x", ""},
        {"negative kind", -1, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(freeForm(c.kind, c.subPath), c.expected);
    }
}

TEST(OSPathTest, ResultsThatDoNotFitAreNeverCut)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    const std::string desktop = home.desktop().string() + "/";
    // One byte more than the text is just enough for the terminator; with exactly the text's size
    // the answer is empty, not a shortened path.
    EXPECT_EQ(freeForm(kOSPathDesktop, nullptr, desktop.size() + 1), desktop);
    EXPECT_EQ(freeForm(kOSPathDesktop, nullptr, desktop.size()), "");
    char buffer[8] = "unset";
    EXPECT_STREQ(Core::System::getOSPath(buffer, kOSPathDesktop, "x", sizeof buffer), "");

    // A folder path of more than 259 bytes is no answer.
    const auto deep = home.root() / std::string(120, 'a') / std::string(120, 'b');
    // The folder is created so that its absence cannot be the reason for the empty answer. Its two
    // long names and their slashes make 242 bytes, and the root brings the total above 259.
    std::filesystem::create_directories(deep);
    home.set("XDG_DESKTOP_DIR", deep.string());
    ASSERT_GT(deep.string().size(), 259u);
    EXPECT_EQ(freeForm(kOSPathDesktop, "x"), "");
}

TEST(OSPathTest, CoreFormKeepsBackslashesAndAnswersTheSubPathAlone)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, testName());
    const auto odd = home.root() / "back\\slash";
    home.set("XDG_DATA_HOME", odd.string());
    // The free function turns the backslash of the folder itself into a slash, while the Core form
    // below leaves it alone.
    EXPECT_EQ(freeForm(kOSPathUserApplicationSupport, nullptr), (home.root() / "back/slash/").string());
    char out[2048];
    EXPECT_EQ(std::string(Core::System::getOSPath(out, kOSPathUserApplicationSupport, nullptr, sizeof out)),
              odd.string() + "/");
    // For an unknown kind the Core form still answers the sub-path, where the free function gives
    // an empty string.
    EXPECT_STREQ(Core::System::getOSPath(out, 9, "only/this", sizeof out), "only/this");
    // Without a buffer the function answers from storage of its own and the capacity of 0 does not
    // count.
    const char* own = Core::System::getOSPath(nullptr, kOSPathDesktop, "y", 0);
    EXPECT_EQ(std::string(own), home.desktop().string() + "/y");
    EXPECT_NE(own, out);
}
