// The Sweepling's editor in the whole shell, opened through our VST 3 test host in a real X11
// window under Xvfb: each of the five pages chosen with a click on its tab, pixel probes where
// each page draws its displays, and a screenshot of each kept in the build folder.
#include "CHostPlugFrame.h"
#include "CVst3Plugin.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// Xlib last: its macros must not meet the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace TarsisTestHost;

namespace {

constexpr int kWidth = 700;
constexpr int kHeight = 440;
// The tab row of the display pages, and the pages' top-left corner, in editor coordinates.
constexpr int kTabLeft = 140;
constexpr int kTabWidth = 54;
constexpr int kTabMiddleY = 103;
constexpr int kPageLeft = 141;
constexpr int kPageTop = 114;

struct Rgb
{
    int red;
    int green;
    int blue;
    int sum() const { return red + green + blue; }
};

struct Page
{
    const char* screenshot;
    // A column of the page (page coordinates, from top to bottom) that only this page lights
    // somewhere, and how to recognise it.
    int x;
    int top;
    int bottom;
    bool (*lit)(const Rgb&);
};

bool amber(const Rgb& c)
{
    return c.red > 90 && c.green > 80 && c.blue < c.red - 30;
}

bool grey(const Rgb& c)
{
    return c.sum() > 3 * 70 && std::abs(c.red - c.blue) < 50;
}

// Env. 1 and Env. 2: the envelope's line near its right end; EQ: the flat amber curve through the
// middle; LFO 1 and 2: the "Source" header of the matrix.
// clang-format off
const Page kPages[] = {
    {"sweepling-env1.png", 380, 5, 150, amber},
    {"sweepling-env2.png", 380, 5, 150, amber},
    {"sweepling-eq.png", 60, 85, 105, amber},
    {"sweepling-lfo1.png", 180, 98, 106, grey},
    {"sweepling-lfo2.png", 180, 98, 106, grey},
};
// clang-format on

class SweeplingEditorDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        // The bundle stays loaded as in a host that keeps it (its editor loop lives as long).
        ASSERT_NE(dlopen(TARSIS_SWEEPLING_LIBRARY, RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
        mHostWindow = std::make_unique<Meruv::X11::Drive::CHostWindow>(760, 500);
        mHost = mHostWindow->display();
        ASSERT_NE(mHost, nullptr);
    }

    Window editorWindow()
    {
        const std::vector<unsigned long> children = mHostWindow->children();
        return children.empty() ? 0 : children.front();
    }

    Rgb pixel(Window window, int x, int y)
    {
        const uint32_t p = Meruv::X11::Drive::readPixel(mHost, window, x, y);
        return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
    }

    std::unique_ptr<Meruv::X11::Drive::CHostWindow> mHostWindow;
    Display* mHost = nullptr;
};

}   // namespace

TEST_F(SweeplingEditorDisplayTest, TabsShowEachPageInTheWholeShell)
{
    CVst3Module module(TARSIS_SWEEPLING_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qswp"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    ASSERT_EQ(plugin.setup(44100.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);

    CHostPlugFrame frame;
    IPlugView* view = plugin.controller()->createView("editor");
    ASSERT_NE(view, nullptr);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, kWidth);
    EXPECT_EQ(size.bottom - size.top, kHeight);
    ASSERT_EQ(view->setFrame(&frame), kResultTrue);
    ASSERT_EQ(view->attached(mHostWindow->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    frame.runFor(400);
    const Window window = editorWindow();
    ASSERT_NE(window, 0u);
    const std::string id = Meruv::X11::Drive::windowId(window);

    // Audio plays while the pages change (the displays follow it).
    std::vector<float> signal(512);
    for (size_t i = 0; i < signal.size(); ++i) {
        signal[i] = 0.3f * float(std::sin(0.05 * double(i)));
    }
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        const int tabX = kTabLeft + kTabWidth * page + kTabWidth / 2;
        ASSERT_TRUE(Meruv::X11::Drive::xdotool(
            {"mousemove", "--window", id, std::to_string(tabX), std::to_string(kTabMiddleY)}));
        ASSERT_TRUE(Meruv::X11::Drive::xdotool({"click", "1"}));
        for (int block = 0; block < 8; ++block) {
            std::vector<float> left = signal;
            std::vector<float> right = signal;
            std::vector<float> outLeft(512), outRight(512);
            float* in[2] = {left.data(), right.data()};
            float* out[2] = {outLeft.data(), outRight.data()};
            ASSERT_EQ(plugin.process(in, out, 512), kResultOk);
            frame.runFor(25);
        }
        // Move away so that no hover fill lies over the tabs, then let the frame draw.
        ASSERT_TRUE(Meruv::X11::Drive::xdotool({"mousemove", "--window", id, "650", "20"}));
        frame.runFor(150);

        // The chosen tab is lit, its neighbours are not.
        for (int tab = 0; tab < 5; ++tab) {
            const Rgb fill = pixel(window, kTabLeft + kTabWidth * tab + 6, kTabMiddleY - 5);
            if (tab == page) {
                EXPECT_GT(fill.sum(), 3 * 70) << tab;
            } else {
                EXPECT_LT(fill.sum(), 3 * 60) << tab;
            }
        }
        const Page& probe = kPages[page];
        bool found = false;
        for (int y = probe.top; y <= probe.bottom && !found; ++y) {
            found = probe.lit(pixel(window, kPageLeft + probe.x, kPageTop + y));
        }
        EXPECT_TRUE(found) << probe.screenshot;
        const std::string path = std::string(TARSIS_TEST_BINARY_DIR) + "/" + probe.screenshot;
        EXPECT_TRUE(Meruv::X11::Drive::saveScreenshot(mHost, window, path)) << path;
    }

    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
    plugin.setActive(false);
    plugin.terminate();
}
