// The whole Prismel editor in the shell, opened through the VST 3 test host in a real X11 window
// under Xvfb while audio runs on a thread of its own: pixel probes of the main bar, the morph pad
// and the filter display, a screenshot kept in the build folder, and fifty openings and closings.
#include "CHostPlugFrame.h"
#include "CVst3Plugin.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

// Xlib last: its macros must not meet the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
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

class PrismelEditorDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        // The bundle's editor loop and timers live as long as the process, as in a host that keeps a
        // bundle once it has loaded it; so does the bundle here.
        ASSERT_NE(dlopen(TARSIS_PRISMEL_LIBRARY, RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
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

    std::unique_ptr<Meruv::X11::Drive::CHostWindow> mHostWindow;
    Display* mHost = nullptr;
};

// Plays a quiet sine through the plug-in from its own thread until stopped.
class CAudioThread
{
public:
    explicit CAudioThread(CVst3Plugin& plugin)
        : mThread([this, &plugin] {
              std::vector<float> left(256), right(256), outLeft(256), outRight(256);
              long phase = 0;
              while (!mStop) {
                  for (size_t i = 0; i < left.size(); ++i) {
                      left[i] = right[i] =
                          0.25f * float(std::sin(2.0 * 3.14159265358979 * 300.0 * phase++ / 44100.0));
                  }
                  float* in[2] = {left.data(), right.data()};
                  float* out[2] = {outLeft.data(), outRight.data()};
                  if (plugin.process(in, out, 256) == kResultOk) {
                      ++blocks;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          })
    {}
    ~CAudioThread() { stop(); }
    void stop()
    {
        mStop = true;
        if (mThread.joinable()) {
            mThread.join();
        }
    }
    std::atomic<long> blocks{0};

private:
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

}   // namespace

TEST_F(PrismelEditorDisplayTest, Vst3HostShowsTheEditorWhileAudioRunsAndReopensIt)
{
    CVst3Module module(TARSIS_PRISMEL_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("QPRM"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    ASSERT_EQ(plugin.setup(44100.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    CAudioThread audio(plugin);

    CHostPlugFrame frame;
    for (int opening = 0; opening < 50; ++opening) {
        SCOPED_TRACE(opening);
        IPlugView* view = plugin.controller()->createView("editor");
        ASSERT_NE(view, nullptr);
        ViewRect size{};
        ASSERT_EQ(view->getSize(&size), kResultOk);
        EXPECT_EQ(size.right - size.left, kWidth);
        EXPECT_EQ(size.bottom - size.top, kHeight);
        ASSERT_EQ(view->setFrame(&frame), kResultTrue);
        ASSERT_EQ(view->attached(mHostWindow->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        frame.runFor(opening == 0 ? 700 : 40);
        const Window window = editorWindow();
        ASSERT_NE(window, 0u);
        if (opening == 0) {
            // Main bar: item 1 lit in amber, item 2 in its dim face.
            const Rgb lit = pixel(window, 170, 313);
            const Rgb dim = pixel(window, 210, 313);
            EXPECT_GT(lit.red, dim.red + 40);
            EXPECT_GT(lit.red, lit.blue);
            // Morph pad: the dot of filter 1's corner (mix off) at its bottom left, none in the middle.
            EXPECT_GT(pixel(window, 481, 386).red, 60);
            // Filter display: the flat curve's amber line at 0 dB across the plot.
            bool curve = false;
            for (int y = 140; y < 200 && !curve; ++y) {
                const Rgb p = pixel(window, 350, y);
                curve = p.red > 120 && p.green > 100 && p.blue < 90;
            }
            EXPECT_TRUE(curve);
            EXPECT_TRUE(Meruv::X11::Drive::saveScreenshot(
                mHost, window, std::string(TARSIS_TEST_BINARY_DIR) + "/prismel-editor-vst3.png"));
        }
        EXPECT_EQ(view->removed(), kResultOk);
        EXPECT_EQ(editorWindow(), 0u);
        view->setFrame(nullptr);
        EXPECT_EQ(view->release(), 0u);
    }
    audio.stop();
    EXPECT_GT(audio.blocks.load(), 50);
    plugin.setActive(false);
    plugin.terminate();
}
