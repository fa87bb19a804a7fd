// Starting the desktop's opener with an argument vector.
#include "ExternalOpener.h"
#include "RecordingOpener.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <chrono>

using TestSupport::RecordingOpener;

TEST(ExternalOpenerTest, PassesTheTargetAsOneArgumentWithoutAShell)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "ExternalOpener");
    RecordingOpener opener(home);
    const std::string target = "/tmp/My Presets; touch \"" + (home.root() / "injected").string() + "\" $(id)";
    EXPECT_TRUE(MacOS::openWithDefaultHandler(target));
    EXPECT_EQ(opener.takeRecord(1), "1|" + target + "|\n");
    EXPECT_FALSE(std::filesystem::exists(home.root() / "injected"));
}

// An opener that waits for what it started (a browser in the foreground) does not hold the UI
// thread, and no child of the host is left to reap; one that fails later is not waited for.
TEST(ExternalOpenerTest, ReturnsAtOnceAndLeavesNoChildBehind)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "ExternalOpenerSlow");
    RecordingOpener opener(home, 3, 5);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(MacOS::openWithDefaultHandler("https://example.com"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    int status = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);   // no child at all, running or finished
    EXPECT_EQ(errno, ECHILD);
    EXPECT_EQ(opener.takeRecord(1), "1|https://example.com|\n");
}

TEST(ExternalOpenerTest, ReportsAnOpenerThatCannotStart)
{
    TestSupport::TemporaryHome home(TARSIS_TEST_BINARY_DIR, "ExternalOpenerMissing");
    MacOS::setOpenerProgram((home.root() / "absent-opener").c_str());
    EXPECT_FALSE(MacOS::openWithDefaultHandler("/tmp"));
    MacOS::setOpenerProgram("no-such-opener-on-the-path");
    EXPECT_FALSE(MacOS::openWithDefaultHandler("/tmp"));
    const std::filesystem::path notExecutable = home.root() / "plain-file";
    std::ofstream(notExecutable) << "not a program\n";
    MacOS::setOpenerProgram(notExecutable.c_str());
    EXPECT_FALSE(MacOS::openWithDefaultHandler("/tmp"));
    MacOS::setOpenerProgram(nullptr);
}
