// The whole editor shell around the test effect's view, opened through our VST 3 and VST 2 test
// hosts in a real X11 window under Xvfb: pixel probes where the layout puts the background, the
// meters, the knobs, the preset strip and the gear, the meters lit by audio the host plays, and a
// screenshot of each kept in the build folder.
#include "CHostPlugFrame.h"
#include "CVst2Host.h"
#include "CVst3Plugin.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// Xlib last: its macros must not meet the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace TarsisTestHost;

namespace {

constexpr int kWidth = 700;
constexpr int kHeight = 440;

struct Rgb
{
    int red;
    int green;
    int blue;
    int sum() const { return red + green + blue; }
};

Rgb rgbOf(uint32_t pixel)
{
    return {int((pixel >> 16) & 0xff), int((pixel >> 8) & 0xff), int(pixel & 0xff)};
}

class ShellEditorDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        // The bundle's editor loop, run-loop ticker and timer list live as long as the process, as
        // in a host that keeps a bundle once it has loaded it; so does the bundle here.
        ASSERT_NE(dlopen(TARSIS_SHELL_TEST_LIBRARY, RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
        mHostWindow = std::make_unique<Meruv::X11::Drive::CHostWindow>(760, 500);
        mHost = mHostWindow->display();
        ASSERT_NE(mHost, nullptr);
    }

    void* parent() const { return mHostWindow->parentHandle(); }

    // The editor's window inside the host's window; 0 while there is none.
    Window editorWindow()
    {
        const std::vector<unsigned long> children = mHostWindow->children();
        return children.empty() ? 0 : children.front();
    }

    Rgb pixel(Window window, int x, int y)
    {
        return rgbOf(Meruv::X11::Drive::readPixel(mHost, window, x, y));
    }

    // The probes every screenshot must pass, in editor coordinates.
    void expectShellInPlace(Window window)
    {
        // The panel behind the effect's view: dark blue-grey.
        const Rgb panel = pixel(window, 150, 330);
        EXPECT_LT(panel.sum(), 3 * 70);
        EXPECT_GT(panel.blue, panel.red);
        // The level meters' wells: near black around their unlit LEDs.
        EXPECT_LT(pixel(window, 29, 150).sum(), 60);
        EXPECT_LT(pixel(window, kWidth - 29, 150).sum(), 60);
        // Both gain knobs point to 12 o'clock at unity: a bright pointer above their centres.
        for (const int centreX : {58, kWidth - 58}) {
            SCOPED_TRACE(centreX);
            EXPECT_GT(pixel(window, centreX, 244).sum(), 3 * 180);
            EXPECT_LT(pixel(window, centreX, 261).sum(), 3 * 150);   // the body below the centre
        }
        // The preset strip: the name in amber in the black name field, the arrows beside it.
        bool amberName = false;
        for (int x = 120; x < 200 && !amberName; ++x) {
            const Rgb text = pixel(window, x, 23);
            amberName = text.red > 150 && text.green > 100 && text.blue < 90;
        }
        EXPECT_TRUE(amberName);
        EXPECT_GT(pixel(window, 266, 23).sum(), 3 * 40);   // the left arrow's face
        // The gear in the bottom-right corner on the dark bottom bar.
        EXPECT_GT(pixel(window, kWidth - 21, kHeight - 21 - 7).sum(), 3 * 120);
        EXPECT_LT(pixel(window, kWidth - 60, kHeight - 5).sum(), 3 * 40);
    }

    // The left column's lowest LED of the input meter: lit green by a signal, or dark.
    bool inputMeterLit(Window window)
    {
        const Rgb led = pixel(window, 40, 78 + 146 - 7);
        return led.green > 150 && led.green > led.red + 40;
    }

    void saveScreenshot(Window window, const char* name)
    {
        const std::string path = std::string(TARSIS_TEST_BINARY_DIR) + "/" + name;
        EXPECT_TRUE(Meruv::X11::Drive::saveScreenshot(mHost, window, path)) << path;
    }

    std::unique_ptr<Meruv::X11::Drive::CHostWindow> mHostWindow;
    Display* mHost = nullptr;   // the host window's connection
};

std::vector<float> sineBlock(int frames, float amplitude, int& phase)
{
    std::vector<float> block(static_cast<size_t>(frames));
    for (float& sample : block) {
        sample = amplitude * float(std::sin(2.0 * 3.14159265358979 * 440.0 * phase++ / 44100.0));
    }
    return block;
}

}   // namespace

TEST_F(ShellEditorDisplayTest, Vst3HostShowsTheWholeShellAroundTheEffect)
{
    CVst3Module module(TARSIS_SHELL_TEST_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("QsTs"));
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
    ASSERT_EQ(view->attached(parent(), kPlatformTypeX11EmbedWindowID), kResultOk);
    frame.runFor(500);   // the buttons' fades settle
    const Window window = editorWindow();
    ASSERT_NE(window, 0u);
    expectShellInPlace(window);
    EXPECT_FALSE(inputMeterLit(window));

    // The host plays a signal; the meters light within a few idle ticks.
    int phase = 0;
    for (int block = 0; block < 20; ++block) {
        std::vector<float> left = sineBlock(512, 0.5f, phase);
        std::vector<float> right = left;
        std::vector<float> outLeft(512);
        std::vector<float> outRight(512);
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        ASSERT_EQ(plugin.process(in, out, 512), kResultOk);
        frame.runFor(12);
    }
    frame.runFor(60);
    EXPECT_TRUE(inputMeterLit(window));
    saveScreenshot(window, "editor-shell-vst3.png");

    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(editorWindow(), 0u);
    view->setFrame(nullptr);
    EXPECT_EQ(view->release(), 0u);
    plugin.setActive(false);
    plugin.terminate();
}

TEST_F(ShellEditorDisplayTest, Vst2HostShowsTheShellAndReopensIt)
{
    Vst2TestHost::CVst2Host host;
    Vst2TestHost::EntryFunction entry = host.loadEntry(TARSIS_SHELL_TEST_LIBRARY);
    ASSERT_NE(entry, nullptr) << host.error();
    ASSERT_NE(host.create(entry), nullptr);
    host.start(44100.0f, 512);
    ERect* rect = nullptr;
    ASSERT_EQ(host.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, kWidth);
    EXPECT_EQ(rect->bottom - rect->top, kHeight);
    const auto idleFor = [&](int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            host.dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, parent()), 1);
        idleFor(450);
        const Window window = editorWindow();
        ASSERT_NE(window, 0u);
        expectShellInPlace(window);
        if (opening == 0) {
            saveScreenshot(window, "editor-shell-vst2.png");
        }
        host.dispatch(effEditClose);
        EXPECT_EQ(editorWindow(), 0u);
    }
}
