// A host with an X error handler of its own loads two of our bundles, opens and closes an editor
// of each, unloads them in either order and then makes an X error on its own connection: its own
// handler must get it. Each run happens in a child process, so a crash shows as a failed case.
#include "CHostPlugFrame.h"
#include "CVst3Plugin.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// Xlib last: its macros must not meet the headers above.
#include <X11/Xlib.h>

using namespace TarsisTestHost;

namespace {

int gHostHandlerCalls = 0;

int hostHandler(Display*, XErrorEvent*)
{
    ++gHostHandlerCalls;
    return 0;
}

// Two copies of the test bundle's library: the loader sees two bundles, each with its own globals.
std::string copyOfLibrary(const std::string& folder, const char* name)
{
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    std::filesystem::copy_file(TARSIS_SHELL_TEST_LIBRARY, path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

bool openAndCloseEditor(CVst3Module& module, Meruv::X11::Drive::CHostWindow& hostWindow)
{
    CVst3Plugin plugin(module, classIdFor("QsTs"));
    if (!plugin.isValid() || plugin.initialize() != kResultOk)
        return false;
    CHostPlugFrame frame;
    IPlugView* view = plugin.controller()->createView("editor");
    if (view == nullptr)
        return false;
    view->setFrame(&frame);
    const bool attached =
        view->attached(hostWindow.parentHandle(), kPlatformTypeX11EmbedWindowID) == kResultOk;
    frame.runFor(100);
    view->removed();
    view->setFrame(nullptr);
    view->release();
    plugin.terminate();
    return attached;
}

// The child's whole run; its exit code is what the parent checks.
int hostRun(bool unloadFirstLoadedFirst)
{
    Meruv::X11::Drive::CHostWindow hostWindow(760, 500);
    Display* host = hostWindow.display();
    if (host == nullptr)
        return 10;
    XSetErrorHandler(&hostHandler);

    const std::string folder = std::string(TARSIS_TEST_BINARY_DIR) + "/error-handler-bundles";
    auto first = std::make_unique<CVst3Module>(copyOfLibrary(folder, "First.so"));
    auto second = std::make_unique<CVst3Module>(copyOfLibrary(folder, "Second.so"));
    if (!first->isLoaded() || !second->isLoaded())
        return 11;
    if (!openAndCloseEditor(*first, hostWindow) || !openAndCloseEditor(*second, hostWindow))
        return 12;
    if (unloadFirstLoadedFirst) {
        first.reset();
        second.reset();
    } else {
        second.reset();
        first.reset();
    }

    // A window id nobody owns: BadWindow on the host's own connection.
    XMapWindow(host, 0x7fffff0);
    XSync(host, False);
    return gHostHandlerCalls == 1 ? 0 : 13;
}

class HostErrorHandlerTest : public ::testing::TestWithParam<bool>
{};

}   // namespace

TEST_P(HostErrorHandlerTest, HostKeepsItsOwnHandlerAfterOurBundlesAreUnloaded)
{
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display";
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(hostRun(GetParam()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the host died with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(UnloadOrder, HostErrorHandlerTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return info.param ? "FirstLoadedFirst" : "LastLoadedFirst";
                         });
