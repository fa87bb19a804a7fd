// The whole Curvex editor in its window, opened through the VST 3 test host under Xvfb while the
// host plays a tone: the scope band shows the tone, the panel and its controls are drawn, and the
// screenshot stays in the build folder; then ten openings and closings in the VST 3 and VST 2 hosts.
#include "../../../support/Vst2EditorReopen.h"
#include "../../../support/Vst3EditorWindow.h"

namespace {

class CurvexEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{
protected:
    static void tone(long first, std::vector<float>& main, std::vector<float>& side)
    {
        for (size_t i = 0; i < main.size(); ++i) {
            main[i] = sine(220.0, 0.5, first + long(i));
            side[i] = 0.0f;
        }
    }
};

TEST_F(CurvexEditorDisplayTest, PanelAndScopeDrawWhileAudioRuns)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_CURVEX_BUNDLE, TARSIS_CURVEX_LIBRARY, "Qcrv");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    play(160, tone);
    // A name on the background: Filter over its value.
    EXPECT_GT(countBrighter(360, 364, 396, 374, 3 * 80), 8);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/curvex-editor-vst3.png");

    // The scope (editor (157, 274) to (541, 347)): the band of the tone fills many pixels.
    const int band = countPixels(
        160, 280, 538, 345, [](const Vst3EditorWindow::Rgb& p) { return p.red + p.green + p.blue > 60; });
    EXPECT_GT(band, 2000);
    // The two curve views' frames and the filter position switch are drawn.
    int curveFrames = 0;
    for (int y = 120; y < 260; ++y)
        curveFrames += (pixel(139 + 17, y).red + pixel(139 + 17, y).green > 40) ? 1 : 0;
    EXPECT_GT(curveFrames, 100);
    EXPECT_GT(pixel(466 + 16, 372 + 14).red + pixel(466 + 16, 372 + 14).green, 40);
}

TEST_F(CurvexEditorDisplayTest, OpensAndClosesTenTimesInVst3)
{
    open(TARSIS_CURVEX_BUNDLE, TARSIS_CURVEX_LIBRARY, "Qcrv");
    ASSERT_NE(mView, nullptr);
    reopen(10, tone);
}

TEST_F(CurvexEditorDisplayTest, OpensAndClosesTenTimesInVst2)
{
    Vst2EditorReopen::reopen(
        TARSIS_CURVEX_LIBRARY, mHostWindow->parentHandle(), [this] { return editorWindow(); }, 220.0);
}

}   // namespace
