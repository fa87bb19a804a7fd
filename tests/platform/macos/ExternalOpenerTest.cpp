// Starting the desktop's opener with an argument vector.
#include "ExternalOpener.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A stand-in opener that records how many arguments it got and each of them.
class FakeOpener
{
public:
    explicit FakeOpener(TestSupport::TemporaryHome& home, int exitCode = 0)
        : mScript(home.root() / "fake-opener"), mRecord(home.root() / "opened.txt")
    {
        std::ofstream(mScript) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> \"" << mRecord.string()
                               << "\"\nprintf '\\n' >> \"" << mRecord.string() << "\"\nexit " << exitCode
                               << "\n";
        std::filesystem::permissions(mScript, std::filesystem::perms::owner_all);
        MacOS::setOpenerProgram(mScript.c_str());
    }
    ~FakeOpener() { MacOS::setOpenerProgram(nullptr); }

    std::string record() const
    {
        std::ifstream in(mRecord);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path mScript;
    std::filesystem::path mRecord;
};

}   // namespace

TEST(ExternalOpenerTest, PassesTheTargetAsOneArgumentWithoutAShell)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "ExternalOpener");
    FakeOpener opener(home);
    const std::string target = "/tmp/My Presets; touch \"" + (home.root() / "injected").string() + "\" $(id)";
    EXPECT_TRUE(MacOS::openWithDefaultHandler(target));
    EXPECT_EQ(opener.record(), "1|" + target + "|\n");
    EXPECT_FALSE(std::filesystem::exists(home.root() / "injected"));
}

TEST(ExternalOpenerTest, ReportsAnOpenerThatFailsOrIsMissing)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "ExternalOpenerFails");
    {
        FakeOpener opener(home, 3);
        EXPECT_FALSE(MacOS::openWithDefaultHandler("/tmp"));
    }
    MacOS::setOpenerProgram((home.root() / "absent-opener").c_str());
    EXPECT_FALSE(MacOS::openWithDefaultHandler("/tmp"));
    MacOS::setOpenerProgram(nullptr);
}
