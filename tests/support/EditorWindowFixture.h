// A product's editor opened through the VST 3 test host in a real X11 window under Xvfb: pixels
// read back from the window and a screenshot kept in the test's build folder.
#pragma once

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
#include <tuple>
#include <vector>

namespace EditorWindowTest {

using namespace TarsisTestHost;

struct Rgb
{
    int red;
    int green;
    int blue;
    int sum() const { return red + green + blue; }
};

// The product's bundle (TARSIS_PRODUCT_BUNDLE) loaded, its plug-in set up at 44.1 kHz, its editor
// opened in a host window by open() and closed again by close() (or at the end).
class EditorWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        // The bundle's editor loop and timer list live as long as the process, as in a host that
        // keeps a bundle once it has loaded it; so does the bundle here.
        ASSERT_NE(dlopen(TARSIS_PRODUCT_LIBRARY, RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
        mHostWindow = std::make_unique<Meruv::X11::Drive::CHostWindow>(760, 500);
        mHost = mHostWindow->display();
        ASSERT_NE(mHost, nullptr);
        mModule = std::make_unique<TarsisTestHost::CVst3Module>(TARSIS_PRODUCT_BUNDLE);
        ASSERT_TRUE(mModule->isLoaded()) << mModule->error();
    }

    void TearDown() override
    {
        close();
        if (mPlugin) {
            mPlugin->setActive(false);
            mPlugin->terminate();
        }
        mPlugin.reset();
    }

    // The plug-in of the four-character class id, active, with its editor open in the window.
    void open(const char id[4], int width = 700, int height = 440)
    {
        mPlugin = std::make_unique<TarsisTestHost::CVst3Plugin>(*mModule, TarsisTestHost::classIdFor(id));
        ASSERT_TRUE(mPlugin->isValid());
        ASSERT_EQ(mPlugin->initialize(), kResultOk);
        ASSERT_EQ(mPlugin->setup(44100.0, 512), kResultOk);
        ASSERT_EQ(mPlugin->setActive(true), kResultOk);
        mView = mPlugin->controller()->createView("editor");
        ASSERT_NE(mView, nullptr);
        ViewRect size{};
        ASSERT_EQ(mView->getSize(&size), kResultOk);
        EXPECT_EQ(size.right - size.left, width);
        EXPECT_EQ(size.bottom - size.top, height);
        ASSERT_EQ(mView->setFrame(&mFrame), kResultTrue);
        ASSERT_EQ(mView->attached(mHostWindow->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        mFrame.runFor(500);   // fades settle, the first drawing is shown
        ASSERT_NE(editorWindow(), 0u);
    }

    void close()
    {
        if (!mView) {
            return;
        }
        EXPECT_EQ(mView->removed(), kResultOk);
        mView->setFrame(nullptr);
        mView->release();
        mView = nullptr;
    }

    // The editor's window inside the host's window; 0 while there is none.
    Window editorWindow()
    {
        const std::vector<unsigned long> children = mHostWindow->children();
        return children.empty() ? 0 : children.front();
    }

    // A pixel of the editor window, in editor coordinates.
    Rgb pixel(int x, int y)
    {
        const uint32_t value = Meruv::X11::Drive::readPixel(mHost, editorWindow(), x, y);
        return {int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff)};
    }

    // Pixels brighter than the dark panel in a rectangle of the editor.
    int litPixels(int left, int top, int right, int bottom, int threshold = 3 * 90)
    {
        int lit = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                lit += pixel(x, y).sum() > threshold;
        return lit;
    }

    void saveScreenshot(const char* name)
    {
        const std::string path = std::string(TARSIS_TEST_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(Meruv::X11::Drive::saveScreenshot(mHost, editorWindow(), path)) << path;
    }

    // Plays blocks of a 440 Hz sine through the plug-in while the window keeps running.
    void play(int blocks, float amplitude = 0.5f)
    {
        std::vector<float> left(512), right(512), outLeft(512), outRight(512);
        for (int block = 0; block < blocks; ++block) {
            for (int i = 0; i < 512; ++i) {
                left[size_t(i)] = right[size_t(i)] =
                    amplitude * float(std::sin(2.0 * 3.14159265358979 * 440.0 * mPhase++ / 44100.0));
            }
            float* in[2] = {left.data(), right.data()};
            float* out[2] = {outLeft.data(), outRight.data()};
            ASSERT_EQ(mPlugin->process(in, out, 512), kResultOk);
            mFrame.runFor(12);
        }
    }

    std::unique_ptr<Meruv::X11::Drive::CHostWindow> mHostWindow;
    Display* mHost = nullptr;   // the host window's connection
    std::unique_ptr<TarsisTestHost::CVst3Module> mModule;
    std::unique_ptr<TarsisTestHost::CVst3Plugin> mPlugin;
    TarsisTestHost::CHostPlugFrame mFrame;
    IPlugView* mView = nullptr;
    long mPhase = 0;
};

}   // namespace EditorWindowTest
