// The whole Quietor editor in its window, opened through the VST 3 test host under Xvfb while the
// host plays sine bursts: the scope draws the waveform, tinted green beyond the threshold, and the
// screenshot stays in the build folder.
#include "../../../support/Vst3EditorWindow.h"

namespace {

class QuietorEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{};

TEST_F(QuietorEditorDisplayTest, ScopeShowsTheTintedWaveformWhileAudioRuns)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_QUIETOR_BUNDLE, TARSIS_QUIETOR_LIBRARY, "Qqtr");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    // Quarter-second bursts of a 220 Hz sine at -6 dB, a quiet hum between them.
    play(160, [](long first, std::vector<float>& main, std::vector<float>& side) {
        for (size_t i = 0; i < main.size(); ++i) {
            const long frame = first + long(i);
            const bool burst = (frame / 11025) % 2 == 0;
            main[i] = sine(220.0, burst ? 0.5 : 0.01, frame);
            side[i] = 0.0f;
        }
    });
    // A name on the background: Threshold over its knob.
    EXPECT_GT(countBrighter(298, 70, 348, 80, 3 * 80), 8);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/quietor-editor-vst3.png");

    // The scope (141, 144) to (559, 298): the waveform beyond the -96 dB threshold is pure green.
    const int green = countPixels(150, 150, 550, 290, [](const Vst3EditorWindow::Rgb& p) {
        return p.green > 60 && p.red < p.green / 3 && p.blue < p.green / 3;
    });
    EXPECT_GT(green, 500);
    // The two large shape knobs are drawn.
    EXPECT_GT(pixel(138 + 13, 317 + 13).red + pixel(138 + 13, 317 + 13).green, 60);
}

}   // namespace
