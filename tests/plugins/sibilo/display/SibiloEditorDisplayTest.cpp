// The whole Sibilo editor in its window, opened through the VST 3 test host under Xvfb while the
// host plays a voice-like mix with sibilant bursts: the detection display lights the spectrum in
// the band, the processing scope draws the waveform, and the screenshot stays in the build folder.
#include "../../../support/Vst3EditorWindow.h"

namespace {

class SibiloEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{};

TEST_F(SibiloEditorDisplayTest, DisplaysShowSpectrumAndScopeWhileAudioRuns)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_SIBILO_BUNDLE, TARSIS_SIBILO_LIBRARY, "Qsib");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    // A 200 Hz tone with a 7 kHz burst every other quarter second.
    play(200, [](long first, std::vector<float>& main, std::vector<float>& side) {
        for (size_t i = 0; i < main.size(); ++i) {
            const long frame = first + long(i);
            const bool burst = (frame / 11025) % 2 == 1;
            main[i] = sine(200.0, 0.3, frame) + (burst ? sine(7000.0, 0.3, frame) : 0.0f);
            side[i] = 0.0f;
        }
    });
    // A name on the background: the processing section.
    EXPECT_GT(countBrighter(139, 342, 200, 352, 3 * 80), 8);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/sibilo-editor-vst3.png");

    // The detection display (139, 125) to (559, 164): bright columns around 7 kHz, dark at 11 kHz.
    auto brightness = [this](int x) {
        int most = 0;
        for (int y = 132; y < 148; ++y) {
            const Vst3EditorWindow::Rgb p = pixel(x, y);
            most = std::max(most, p.red + p.green + p.blue);
        }
        return most;
    };
    // x(f) = 140 + (log(f / 10) / log(1.02) - 299.30026) x 418 / 59.778503: 7 kHz at 360, and 425
    // lies between the 8 kHz and 9 kHz grid lines, outside the band.
    EXPECT_GT(brightness(360), brightness(425) + 150);
    // The processing scope (244, 196) to (539, 300) draws the waveform around its centre line.
    const int drawn = countPixels(
        250, 200, 530, 296, [](const Vst3EditorWindow::Rgb& p) { return p.red + p.green + p.blue > 3 * 90; });
    EXPECT_GT(drawn, 1000);
}

}   // namespace
