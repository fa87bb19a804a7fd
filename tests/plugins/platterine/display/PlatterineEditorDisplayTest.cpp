// The Platterine's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel
// probes on its controls and a screenshot kept in the build folder.
#include "CHostPlugFrame.h"
#include "CVst3Plugin.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// Xlib last: its macros must not meet the headers above.
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace TarsisTestHost;

namespace {

struct Rgb
{
    int red;
    int green;
    int blue;
};

class PlatterineEditorDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        // The bundle's editor loop and timers live as long as the process, as in a host.
        ASSERT_NE(dlopen(TARSIS_PLATTERINE_LIBRARY, RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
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
        const uint32_t value = Meruv::X11::Drive::readPixel(mHost, window, x, y);
        return {int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff)};
    }

    bool isAmber(Window window, int x, int y)
    {
        const Rgb colour = pixel(window, x, y);
        return colour.red > 150 && colour.green > 100 && colour.blue < 110;
    }

    // Pixels of the rectangle that differ clearly from the dark panel behind the controls.
    int drawnPixels(Window window, int left, int top, int width, int height)
    {
        int count = 0;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                const Rgb colour = pixel(window, x, y);
                count += colour.red + colour.green + colour.blue > 3 * 90 ? 1 : 0;
            }
        }
        return count;
    }

    std::unique_ptr<Meruv::X11::Drive::CHostWindow> mHostWindow;
    Display* mHost = nullptr;
};

}   // namespace

TEST_F(PlatterineEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    CVst3Module module(TARSIS_PLATTERINE_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qplt"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    ASSERT_EQ(plugin.setup(44100.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);

    CHostPlugFrame frame;
    IPlugView* view = plugin.controller()->createView("editor");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->setFrame(&frame), kResultTrue);
    ASSERT_EQ(view->attached(mHostWindow->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    frame.runFor(500);   // the switches' fades settle
    const Window window = editorWindow();
    ASSERT_NE(window, 0u);

    // The type selectors at type 1: their first segment lit, the third not.
    for (const int top : {205, 286}) {
        SCOPED_TRACE(top);
        EXPECT_TRUE(isAmber(window, 202 + 4, top + 5));
        EXPECT_FALSE(isAmber(window, 202 + 36, top + 5));
    }
    // Auto-off is on by default: the power switch's LED is lit.
    EXPECT_TRUE(isAmber(window, 646 + 16, 48 + 14));
    // Every knob kind is drawn: the big Mix dial, a normal dial, a mini knob.
    EXPECT_GT(drawnPixels(window, 278, 188, 112, 112), 400);
    EXPECT_GT(drawnPixels(window, 327, 80, 42, 42), 60);
    EXPECT_GT(drawnPixels(window, 379, 102, 15, 15), 8);

    const std::string path = std::string(TARSIS_TEST_BINARY_DIR) + "/platterine-editor-vst3.png";
    EXPECT_TRUE(Meruv::X11::Drive::saveScreenshot(mHost, window, path)) << path;

    EXPECT_EQ(view->removed(), kResultOk);
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
    plugin.setActive(false);
    plugin.terminate();
}
