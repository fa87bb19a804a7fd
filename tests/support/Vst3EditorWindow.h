// A product's whole editor opened through our VST 3 test host in a real X11 window (under Xvfb),
// with the host playing audio through the plug-in while it shows: pixel reads and a screenshot.
#pragma once

#include "CHostPlugFrame.h"
#include "CVst3Module.h"
#include "CVst3Plugin.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// Xlib last: its macros must not meet the headers above.
#include <X11/Xlib.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vst3EditorWindow {

struct Rgb
{
    int red;
    int green;
    int blue;
};

// One left/right block of the main input and of the side chain, made for the block's first frame.
using BlockMaker = std::function<void(long firstFrame, std::vector<float>& main, std::vector<float>& side)>;

// Use: SetUp skips without a display; open(bundle, library, id); play(...); pixel(...); close().
class CEditorWindowTest : public ::testing::Test
{
protected:
    static constexpr int kBlock = 512;
    static constexpr double kRate = 44100.0;

    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        mHostWindow = std::make_unique<Meruv::X11::Drive::CHostWindow>(760, 500);
        ASSERT_NE(mHostWindow->display(), nullptr);
    }

    // Loads the bundle (kept loaded, as hosts keep a bundle once loaded), starts the plug-in and
    // opens its editor in the host window; answers the editor's size.
    TarsisTestHost::ViewRect open(const char* bundle, const char* library, const char fourCharacters[4])
    {
        TarsisTestHost::ViewRect size{};
        if (dlopen(library, RTLD_NOW | RTLD_NODELETE) == nullptr) {
            ADD_FAILURE() << dlerror();
            return size;
        }
        mModule = std::make_unique<TarsisTestHost::CVst3Module>(bundle);
        if (!mModule->isLoaded()) {
            ADD_FAILURE() << mModule->error();
            return size;
        }
        mPlugin = std::make_unique<TarsisTestHost::CVst3Plugin>(*mModule,
                                                                TarsisTestHost::classIdFor(fourCharacters));
        EXPECT_TRUE(mPlugin->isValid());
        EXPECT_EQ(mPlugin->initialize(), TarsisTestHost::kResultOk);
        EXPECT_EQ(mPlugin->setup(kRate, kBlock), TarsisTestHost::kResultOk);
        EXPECT_EQ(mPlugin->setActive(true), TarsisTestHost::kResultOk);
        mView = mPlugin->controller()->createView("editor");
        if (mView == nullptr) {
            ADD_FAILURE() << "no editor view";
            return size;
        }
        EXPECT_EQ(mView->getSize(&size), TarsisTestHost::kResultOk);
        EXPECT_EQ(mView->setFrame(&mFrame), TarsisTestHost::kResultTrue);
        EXPECT_EQ(mView->attached(mHostWindow->parentHandle(), TarsisTestHost::kPlatformTypeX11EmbedWindowID),
                  TarsisTestHost::kResultOk);
        mFrame.runFor(300);
        return size;
    }

    // Closes and opens the editor of open() `times` times while the host plays makeBlock, the
    // editor window gone after each close and back after each open.
    void reopen(int times, const BlockMaker& makeBlock)
    {
        for (int i = 0; i < times; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(mView->removed(), TarsisTestHost::kResultOk);
            mView->setFrame(nullptr);
            mView->release();
            mView = nullptr;
            EXPECT_EQ(editorWindow(), 0u);
            play(4, makeBlock);
            mView = mPlugin->controller()->createView("editor");
            ASSERT_NE(mView, nullptr);
            EXPECT_EQ(mView->setFrame(&mFrame), TarsisTestHost::kResultTrue);
            ASSERT_EQ(
                mView->attached(mHostWindow->parentHandle(), TarsisTestHost::kPlatformTypeX11EmbedWindowID),
                TarsisTestHost::kResultOk);
            play(4, makeBlock);
            EXPECT_NE(editorWindow(), 0u);
        }
    }

    // blocks host blocks through the main input and the side-chain bus, the editor idling between.
    void play(int blocks, const BlockMaker& makeBlock)
    {
        std::vector<float> main(kBlock), side(kBlock), outLeft(kBlock), outRight(kBlock);
        for (int block = 0; block < blocks; ++block) {
            makeBlock(long(block) * kBlock, main, side);
            std::vector<float> mainRight = main, sideRight = side;
            float* in[2] = {main.data(), mainRight.data()};
            float* key[2] = {side.data(), sideRight.data()};
            float* out[2] = {outLeft.data(), outRight.data()};
            ASSERT_EQ(mPlugin->processWithSideChain(in, key, out, kBlock), TarsisTestHost::kResultOk);
            mFrame.runFor(4);
        }
        mFrame.runFor(80);
    }

    unsigned long editorWindow()
    {
        const std::vector<unsigned long> children = mHostWindow->children();
        return children.empty() ? 0 : children.front();
    }

    Rgb pixel(int x, int y)
    {
        const uint32_t value = Meruv::X11::Drive::readPixel(mHostWindow->display(), editorWindow(), x, y);
        return {int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff)};
    }

    // How many pixels of the rectangle pass the test.
    int countPixels(int left, int top, int right, int bottom, const std::function<bool(const Rgb&)>& test)
    {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += test(pixel(x, y)) ? 1 : 0;
        return count;
    }

    // Pixels of the rectangle whose red, green and blue add up to more than threshold.
    int countBrighter(int left, int top, int right, int bottom, int threshold)
    {
        return countPixels(left, top, right, bottom,
                           [threshold](const Rgb& p) { return p.red + p.green + p.blue > threshold; });
    }
    // Red, green and blue of a pixel added up.
    int brightness(int x, int y)
    {
        const Rgb p = pixel(x, y);
        return p.red + p.green + p.blue;
    }

    // The amber of lit buttons, segments and value arcs.
    bool isAmber(int x, int y)
    {
        const Rgb p = pixel(x, y);
        return p.red > 150 && p.green > 100 && p.blue < 110;
    }

    void saveScreenshot(const std::string& path)
    {
        EXPECT_TRUE(Meruv::X11::Drive::saveScreenshot(mHostWindow->display(), editorWindow(), path)) << path;
    }

    void TearDown() override
    {
        if (mView != nullptr) {
            EXPECT_EQ(mView->removed(), TarsisTestHost::kResultOk);
            mView->setFrame(nullptr);
            mView->release();
            mView = nullptr;
        }
        if (mPlugin) {
            mPlugin->setActive(false);
            mPlugin->terminate();
        }
        mPlugin.reset();
        mModule.reset();
    }

    // A sine of frequency and amplitude at a frame.
    static float sine(double hz, double amplitude, long frame)
    {
        return float(amplitude * std::sin(2.0 * 3.14159265358979 * hz * double(frame) / kRate));
    }

    std::unique_ptr<Meruv::X11::Drive::CHostWindow> mHostWindow;
    std::unique_ptr<TarsisTestHost::CVst3Module> mModule;
    std::unique_ptr<TarsisTestHost::CVst3Plugin> mPlugin;
    TarsisTestHost::CHostPlugFrame mFrame;
    TarsisTestHost::IPlugView* mView = nullptr;
};

}   // namespace Vst3EditorWindow
