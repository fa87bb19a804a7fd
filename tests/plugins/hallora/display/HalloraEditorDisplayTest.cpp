// The Hallora editor inside the editor shell, opened through the VST 3 test host in a real X11
// window under Xvfb while audio plays: the reverb graph, the knobs, the Mix dial and the cut
// slider show, and a screenshot is kept in the build folder.
#include "../../../support/Vst3EditorWindow.h"
#include "CVst2Host.h"

#include <chrono>
#include <thread>

#include <tuple>

namespace {

class HalloraEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{
protected:
    int litPixels(int left, int top, int right, int bottom, int threshold)
    {
        return countPixels(left, top, right, bottom, [threshold](const Vst3EditorWindow::Rgb& p) {
            return p.red + p.green + p.blue > threshold;
        });
    }
};

TEST_F(HalloraEditorDisplayTest, ShowsTheGraphKnobsAndSliderWhileAudioPlays)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_HALLORA_BUNDLE, TARSIS_HALLORA_LIBRARY, "QHlr");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
    for (int block = 0; block < 60; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            const long frame = long(block) * kBlock + i;
            left[size_t(i)] = right[size_t(i)] = block % 20 == 0 && i < 256 ? sine(440.0, 0.5, frame) : 0.0f;
        }
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        ASSERT_EQ(mPlugin->process(in, out, kBlock), TarsisTestHost::kResultOk);
        mFrame.runFor(4);
    }
    mFrame.runFor(150);
    // Knobs: the pre-delay, Decay and Size knobs, the small knobs and the big Mix dial.
    for (const auto& [x, y, side] :
         {std::tuple{156, 197, 30}, std::tuple{291, 197, 30}, std::tuple{426, 197, 30},
          std::tuple{262, 254, 26}, std::tuple{251, 291, 26}, std::tuple{417, 329, 26},
          std::tuple{320, 274, 40}}) {
        SCOPED_TRACE(x);
        EXPECT_GT(litPixels(x, y, x + side, y + side, 3 * 60), 10);
    }
    // The graph: its floor, the axis labels and the tail.
    EXPECT_GT(litPixels(139, 100, 339, 167, 3 * 60), 300);
    // The cut slider's lit LEDs over the whole range at the defaults.
    EXPECT_GT(litPixels(201, 392, 498, 394, 3 * 100), 400);
    // A name on the background: Decay over its value.
    EXPECT_GT(countBrighter(360, 194, 388, 203, 3 * 80), 8);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/hallora-editor-vst3.png");
}

TEST_F(HalloraEditorDisplayTest, OpensAndClosesTenTimesInTheVst3AndVst2Hosts)
{
    open(TARSIS_HALLORA_BUNDLE, TARSIS_HALLORA_LIBRARY, "QHlr");
    ASSERT_NE(editorWindow(), 0u);
    for (int opening = 0; opening < 10; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_EQ(mView->removed(), TarsisTestHost::kResultOk);
        EXPECT_EQ(editorWindow(), 0u);
        ASSERT_EQ(mView->attached(mHostWindow->parentHandle(), TarsisTestHost::kPlatformTypeX11EmbedWindowID),
                  TarsisTestHost::kResultOk);
        mFrame.runFor(60);
        ASSERT_NE(editorWindow(), 0u);
        EXPECT_GT(litPixels(210, 392, 290, 394, 3 * 100), 20);   // the cut slider's LEDs
    }
    ASSERT_EQ(mView->removed(), TarsisTestHost::kResultOk);

    Vst2TestHost::CVst2Host host;
    Vst2TestHost::EntryFunction entry = host.loadEntry(TARSIS_HALLORA_LIBRARY);
    ASSERT_NE(entry, nullptr) << host.error();
    ASSERT_NE(host.create(entry), nullptr);
    host.start(44100.0f, 512);
    const auto idleFor = [&](int milliseconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < end) {
            host.dispatch(effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    for (int opening = 0; opening < 10; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_EQ(host.dispatch(effEditOpen, 0, 0, mHostWindow->parentHandle()), 1);
        idleFor(80);
        ASSERT_NE(editorWindow(), 0u);
        EXPECT_GT(litPixels(210, 392, 290, 394, 3 * 100), 20);
        host.dispatch(effEditClose);
        EXPECT_EQ(editorWindow(), 0u);
    }
}

}   // namespace
