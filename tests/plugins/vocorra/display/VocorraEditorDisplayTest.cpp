// The Vocorra editor inside the editor shell, opened through the VST 3 test host in a real X11
// window under Xvfb: the main knobs, the page switch with the first page lit, the envelope page and
// its row of arc knobs, then the follower page while audio plays, and screenshots kept in the build
// folder.
#include "../../../support/Vst3EditorWindow.h"

#include <tuple>

namespace {

class VocorraEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{};

TEST_F(VocorraEditorDisplayTest, ShowsItsKnobsAndTheEnvelopePage)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_VOCORRA_BUNDLE, TARSIS_VOCORRA_LIBRARY, "Qvcr");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    for (const auto& [x, y, side] :
         {std::tuple{179, 326, 42}, std::tuple{240, 326, 42}, std::tuple{329, 326, 42},
          std::tuple{404, 326, 42}, std::tuple{479, 326, 42}, std::tuple{282, 335, 29}}) {
        SCOPED_TRACE(x);
        EXPECT_GT(countBrighter(x, y, x + side, y + side, 3 * 60), 10);
    }
    // The first page button is lit, the others only framed.
    EXPECT_GT(brightness(141 + 48, 95 + 4), brightness(141 + 98 + 48, 95 + 4) + 40);
    // The envelope's filled ramp and the arc knobs below it.
    EXPECT_GT(countBrighter(141, 110, 558, 290, 3 * 70), 200);
    EXPECT_GT(countBrighter(141, 291, 558, 315, 3 * 70), 40);
    // A name on the background: Formant under its knob.
    EXPECT_GT(countBrighter(330, 369, 370, 378, 3 * 80), 8);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/vocorra-editor-vst3.png");

    // A click on "Envelope Follower" shows the follower page; played audio draws its traces.
    const std::string window = Meruv::X11::Drive::windowId(editorWindow());
    ASSERT_TRUE(Meruv::X11::Drive::xdotool({"mousemove", "--window", window, "385", "103", "click", "1"}));
    mFrame.runFor(100);
    const int before = countBrighter(212, 118, 554, 270, 3 * 70);
    std::vector<float> left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
    for (int block = 0; block < 120; ++block) {
        for (int i = 0; i < kBlock; ++i) {
            // A tone that swells and fades four times a second.
            const long frame = long(block) * kBlock + i;
            left[size_t(i)] = right[size_t(i)] =
                sine(300.0, 0.8 * std::fabs(std::sin(3.14159265358979 * 4.0 * double(frame) / kRate)), frame);
        }
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        ASSERT_EQ(mPlugin->process(in, out, kBlock), TarsisTestHost::kResultOk);
        mFrame.runFor(4);
    }
    mFrame.runFor(100);
    EXPECT_GT(brightness(141 + 196 + 48, 95 + 4), brightness(141 + 48, 95 + 4) + 40);
    EXPECT_GT(countBrighter(212, 118, 554, 270, 3 * 70), before + 500);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/vocorra-follower-vst3.png");
}

}   // namespace
