// The whole Holdwane editor, shell included, through our VST 3 test host in a real X11 window
// under Xvfb: pixel probes on the product's four images and its main display, a screenshot kept in
// the build folder, and the editor closed and opened again fifty times while audio runs.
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

struct Rgb
{
    int red;
    int green;
    int blue;
    int sum() const { return red + green + blue; }
    bool amber() const { return red > 150 && green > 90 && blue < 90 && red > green; }
};

class HoldwaneEditorDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display";
        }
        // The bundle's editor loop, run-loop ticker and timer list live as long as the process, as
        // in a host that keeps a bundle once it has loaded it; so does the bundle here.
        ASSERT_NE(dlopen(TARSIS_HOLDWANE_LIBRARY, RTLD_NOW | RTLD_NODELETE), nullptr) << dlerror();
        mHostWindow = std::make_unique<Meruv::X11::Drive::CHostWindow>(760, 500);
        mHost = mHostWindow->display();
        ASSERT_NE(mHost, nullptr);
        mModule = std::make_unique<CVst3Module>(TARSIS_HOLDWANE_BUNDLE);
        ASSERT_TRUE(mModule->isLoaded()) << mModule->error();
        mPlugin = std::make_unique<CVst3Plugin>(*mModule, classIdFor("Qhld"));
        ASSERT_TRUE(mPlugin->isValid());
        ASSERT_EQ(mPlugin->initialize(), kResultOk);
        ASSERT_EQ(mPlugin->setup(44100.0, 256), kResultOk);
        ASSERT_EQ(mPlugin->setActive(true), kResultOk);
    }
    void TearDown() override
    {
        if (mPlugin) {
            mPlugin->setActive(false);
            mPlugin->terminate();
        }
        mPlugin.reset();
        mModule.reset();
    }

    // The editor's window inside the host's window; 0 while there is none.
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

    IPlugView* openView(CHostPlugFrame& frame)
    {
        IPlugView* view = mPlugin->controller()->createView("editor");
        EXPECT_NE(view, nullptr);
        if (view == nullptr)
            return nullptr;
        EXPECT_EQ(view->setFrame(&frame), kResultTrue);
        EXPECT_EQ(view->attached(mHostWindow->parentHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        return view;
    }
    void closeView(IPlugView* view)
    {
        EXPECT_EQ(view->removed(), kResultOk);
        view->setFrame(nullptr);
        EXPECT_EQ(view->release(), 0u);
    }

    std::unique_ptr<Meruv::X11::Drive::CHostWindow> mHostWindow;
    Display* mHost = nullptr;   // the host window's connection
    std::unique_ptr<CVst3Module> mModule;
    std::unique_ptr<CVst3Plugin> mPlugin;
};

// A 440 Hz sine at half scale, block after block.
class SineSource
{
public:
    void fill(std::vector<float>& block)
    {
        for (float& sample : block)
            sample = 0.5f * float(std::sin(2.0 * 3.14159265358979 * 440.0 * double(mPhase++) / 44100.0));
    }

private:
    long mPhase = 0;
};

}   // namespace

TEST_F(HoldwaneEditorDisplayTest, ShowsTheWholeEditorInItsWindow)
{
    CHostPlugFrame frame;
    IPlugView* view = openView(frame);
    ASSERT_NE(view, nullptr);
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, 700);
    EXPECT_EQ(size.bottom - size.top, 440);
    frame.runFor(500);   // the buttons' fades settle
    const Window window = editorWindow();
    ASSERT_NE(window, 0u);

    // The freeze button (110 x 110 at 295, 237): a blue-grey face inside a darker ring.
    const Rgb face = pixel(window, 350, 262);
    EXPECT_GT(face.blue, face.red);
    EXPECT_GT(face.sum(), 3 * 50);
    EXPECT_LT(pixel(window, 297, 239).sum(), face.sum());
    // The reset button's pale label (297, 375).
    bool label = false;
    for (int x = 320; x < 390 && !label; ++x)
        label = pixel(window, x, 392).blue > 120;
    EXPECT_TRUE(label);
    // The time display's amber segments (283, 356): a lit top segment in the first digit cell.
    bool digits = false;
    for (int y = 357; y < 362 && !digits; ++y)
        for (int x = 298; x < 313 && !digits; ++x)
            digits = pixel(window, x, y).amber();
    EXPECT_TRUE(digits);
    // The two large ring knobs (28 x 28 at 152, 246 and 528, 246): an arc lit around the body.
    for (const int left : {152, 528}) {
        SCOPED_TRACE(left);
        int lit = 0;
        for (int y = 246; y < 274; ++y)
            for (int x = left; x < left + 28; ++x)
                lit += pixel(window, x, y).sum() > 3 * 100 ? 1 : 0;
        EXPECT_GT(lit, 20);
    }
    // The main display's border and its tab row's "Time" tab, highlighted as the active one.
    EXPECT_GT(pixel(window, 140, 150).sum(), pixel(window, 145, 150).sum());
    EXPECT_GT(pixel(window, 230, 81).sum(), pixel(window, 290, 81).sum());
    EXPECT_TRUE(Meruv::X11::Drive::saveScreenshot(
        mHost, window, std::string(TARSIS_TEST_BINARY_DIR) + "/holdwane-editor-vst3.png"));

    // Freeze from the host: the button lights amber.
    const auto freeze = static_cast<ParamID>(mPlugin->findParameter("Freeze"));
    mPlugin->controller()->setParamNormalized(freeze, 1.0);
    CParameterChanges changes;
    changes.add(freeze, 0, 1.0);
    std::vector<float> left(256, 0.0f);
    std::vector<float> right(256, 0.0f);
    float* io[2] = {left.data(), right.data()};
    ASSERT_EQ(mPlugin->process(io, io, 256, &changes), kResultOk);
    frame.runFor(300);
    const Rgb lit = pixel(window, 350, 262);
    EXPECT_GT(lit.red, lit.blue + 60);
    closeView(view);
    EXPECT_EQ(editorWindow(), 0u);
}

TEST_F(HoldwaneEditorDisplayTest, ClosesAndOpensFiftyTimesWhileAudioRuns)
{
    // Audio on its own thread, as in a host, on a running transport with the sequencer and an
    // envelope on, so that the main display's views are fed while the editor comes and goes.
    CParameterChanges changes;
    for (const char* title : {"Sequencer On/Off", "Time Env. Enable"})
        changes.add(static_cast<ParamID>(mPlugin->findParameter(title)), 0, 1.0);
    std::atomic<bool> running{true};
    std::atomic<long> blocks{0};
    std::atomic<bool> finite{true};
    std::thread audio([&] {
        SineSource source;
        std::vector<float> left(256);
        std::vector<float> right(256);
        ProcessContext context{};
        context.state =
            ProcessContext::kPlaying | ProcessContext::kTempoValid | ProcessContext::kProjectTimeMusicValid;
        context.sampleRate = 44100.0;
        context.tempo = 240.0;
        while (running.load()) {
            source.fill(left);
            right = left;
            float* io[2] = {left.data(), right.data()};
            context.projectTimeMusic = double(context.projectTimeSamples) * context.tempo / (60.0 * 44100.0);
            if (mPlugin->process(io, io, 256, blocks.load() == 0 ? &changes : nullptr, &context) != kResultOk)
                finite = false;
            for (const float sample : left)
                if (!std::isfinite(sample))
                    finite = false;
            context.projectTimeSamples += 256;
            ++blocks;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });

    CHostPlugFrame frame;
    for (int opening = 0; opening < 50; ++opening) {
        SCOPED_TRACE(opening);
        IPlugView* view = openView(frame);
        ASSERT_NE(view, nullptr);
        frame.runFor(opening % 10 == 0 ? 60 : 15);
        if (opening % 10 == 0) {
            const Window window = editorWindow();
            ASSERT_NE(window, 0u);
            EXPECT_GT(pixel(window, 350, 262).blue, pixel(window, 350, 262).red);
        }
        closeView(view);
        EXPECT_EQ(editorWindow(), 0u);
    }
    running = false;
    audio.join();
    EXPECT_GT(blocks.load(), 50);
    EXPECT_TRUE(finite.load());

    // The plug-in still opens and plays after it all.
    IPlugView* view = openView(frame);
    ASSERT_NE(view, nullptr);
    frame.runFor(100);
    ASSERT_NE(editorWindow(), 0u);
    closeView(view);
}
