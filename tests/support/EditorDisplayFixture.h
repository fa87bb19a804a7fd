// A product's whole editor opened through the VST 3 test host in a real X11 window (a test program
// made with tarsis_editor_window_test and PREFIX TARSIS_EDITOR): pixels of the editor's window and a
// screenshot of it.
#pragma once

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

namespace EditorDisplay {

using namespace TarsisTestHost;

struct Rgb
{
    int red;
    int green;
    int blue;
};

class EditorDisplayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        // The bundle's editor loop and timers live as long as the process, as in a host.
        ASSERT_NE(dlopen(TARSIS_EDITOR_LIBRARY, RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
        mHostWindow = std::make_unique<Meruv::X11::Drive::CHostWindow>(760, 500);
        mHost = mHostWindow->display();
        ASSERT_NE(mHost, nullptr);
    }

    void TearDown() override
    {
        if (mView) {
            EXPECT_EQ(mView->removed(), kResultOk);
            mView->setFrame(nullptr);
            EXPECT_EQ(mView->release(), 0u);
            mView = nullptr;
        }
        if (mPlugin) {
            mPlugin->setActive(false);
            mPlugin->terminate();
            mPlugin.reset();
        }
    }

    // Loads the bundle's effect of this four-character code, opens its editor and lets it settle;
    // the editor's window, 0 when it failed.
    Window openEditor(const char* code)
    {
        mModule = std::make_unique<CVst3Module>(TARSIS_EDITOR_BUNDLE);
        EXPECT_TRUE(mModule->isLoaded()) << mModule->error();
        mPlugin = std::make_unique<CVst3Plugin>(*mModule, classIdFor(code));
        if (!mPlugin->isValid() || mPlugin->initialize() != kResultOk ||
            mPlugin->setup(44100.0, 512) != kResultOk || mPlugin->setActive(true) != kResultOk) {
            ADD_FAILURE() << "the effect does not start";
            return 0;
        }
        mView = mPlugin->controller()->createView("editor");
        if (!mView || mView->setFrame(&mFrame) != kResultTrue ||
            mView->attached(mHostWindow->parentHandle(), kPlatformTypeX11EmbedWindowID) != kResultOk) {
            ADD_FAILURE() << "the editor does not open";
            return 0;
        }
        mFrame.runFor(500);   // the switches' fades settle
        const std::vector<unsigned long> children = mHostWindow->children();
        return children.empty() ? 0 : children.front();
    }

    Rgb pixel(Window window, int x, int y)
    {
        const uint32_t value = Meruv::X11::Drive::readPixel(mHost, window, x, y);
        return {int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff)};
    }

    // The amber of lit buttons, segments and value arcs.
    bool isAmber(Window window, int x, int y)
    {
        const Rgb colour = pixel(window, x, y);
        return colour.red > 150 && colour.green > 100 && colour.blue < 110;
    }

    // Pixels of the rectangle clearly brighter than the dark panel behind the controls.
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

    void saveScreenshot(Window window, const char* name)
    {
        const std::string path = std::string(TARSIS_TEST_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(Meruv::X11::Drive::saveScreenshot(mHost, window, path)) << path;
    }

    std::unique_ptr<Meruv::X11::Drive::CHostWindow> mHostWindow;
    Display* mHost = nullptr;   // the host window's connection
    std::unique_ptr<CVst3Module> mModule;
    std::unique_ptr<CVst3Plugin> mPlugin;
    CHostPlugFrame mFrame;
    IPlugView* mView = nullptr;
};

}   // namespace EditorDisplay
