// The whole Reactol editor in its window, opened through the VST 3 test host under Xvfb while the
// host plays noise: the spectra reach the display, the band views, browser and buttons are drawn,
// and the screenshot stays in the build folder; then ten openings and closings in the VST 3 and
// VST 2 hosts.
#include "../../../support/Vst2EditorReopen.h"
#include "../../../support/Vst3EditorWindow.h"

#include <random>
#include <vector>

namespace {

class ReactolEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{
protected:
    static void noise(long first, std::vector<float>& main, std::vector<float>& side)
    {
        std::mt19937 random{unsigned(first)};
        std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
        for (size_t i = 0; i < main.size(); ++i) {
            main[i] = uniform(random);
            side[i] = 0.0f;
        }
    }
};

TEST_F(ReactolEditorDisplayTest, SpectraAndPanelsDrawWhileAudioRuns)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_REACTOL_BUNDLE, TARSIS_REACTOL_LIBRARY, "QRCT");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    // The plot (editor (138, 108) to (562, 244)) below the 0 dB line, before any frame arrived.
    constexpr int kLeft = 160, kRight = 555, kStep = 5, kTop = 178, kBottom = 222;
    std::vector<int> idle;
    for (int x = kLeft; x < kRight; x += kStep)
        for (int y = kTop; y < kBottom; ++y)
            idle.push_back(brightness(x, y));
    play(200, noise);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/reactol-editor-vst3.png");

    // The noise's spectrum runs across the whole width, a line brighter than the idle display.
    int columns = 0;
    for (int x = kLeft, at = 0; x < kRight; x += kStep) {
        bool lit = false;
        for (int y = kTop; y < kBottom; ++y, ++at)
            lit = lit || brightness(x, y) > idle[size_t(at)] + 150;
        columns += lit ? 1 : 0;
    }
    EXPECT_GT(columns, 65);   // of 79
    // The band views show their hints, the browser its "Default" row, the buttons their faces.
    EXPECT_GT(countBrighter(150, 285, 270, 320, 250), 40);
    EXPECT_GT(countBrighter(430, 262, 540, 281, 350), 20);
    EXPECT_GT(countBrighter(150, 388, 270, 404, 200), 40);
}

TEST_F(ReactolEditorDisplayTest, OpensAndClosesTenTimesInVst3)
{
    open(TARSIS_REACTOL_BUNDLE, TARSIS_REACTOL_LIBRARY, "QRCT");
    ASSERT_NE(mView, nullptr);
    reopen(10, noise);
}

TEST_F(ReactolEditorDisplayTest, OpensAndClosesTenTimesInVst2)
{
    Vst2EditorReopen::reopen(
        TARSIS_REACTOL_LIBRARY, mHostWindow->parentHandle(), [this] { return editorWindow(); }, 220.0);
}

}   // namespace
