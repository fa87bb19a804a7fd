// The whole Velumbra editor in its window, opened through the VST 3 test host under Xvfb while the
// host plays a 1 kHz tone: the spectrum peaks in the 1 kHz column, and the screenshot stays in the
// build folder.
#include "../../../support/Vst2EditorReopen.h"
#include "../../../support/Vst3EditorWindow.h"

#include <algorithm>

namespace {

class VelumbraEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{};

TEST_F(VelumbraEditorDisplayTest, SpectrumPeaksAtTheToneWhileAudioRuns)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_VELUMBRA_BUNDLE, TARSIS_VELUMBRA_LIBRARY, "Qvlb");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    play(200, [](long first, std::vector<float>& main, std::vector<float>& side) {
        for (size_t i = 0; i < main.size(); ++i) {
            main[i] = sine(1000.0, 0.5, first + long(i));
            side[i] = 0.0f;
        }
    });
    // A name on the background: the lower band.
    EXPECT_GT(countBrighter(144, 65, 200, 75, 3 * 80), 8);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/velumbra-editor-vst3.png");

    // The spectrum lies in (140, 165) to (558, 323), 16 Hz at the left edge and 22050 Hz at the
    // right: 1 kHz at column 140 + 239. The curve's top in a column is its first lit pixel.
    auto curveTop = [this](int x) {
        for (int y = 166; y < 300; ++y) {
            const Vst3EditorWindow::Rgb p = pixel(x, y);
            if (p.red + p.green + p.blue > 3 * 70)
                return y;
        }
        return 300;
    };
    int peakColumn = 0;
    int highest = 1000;
    for (int x = 150; x < 550; ++x) {
        const int top = curveTop(x);
        if (top < highest) {
            highest = top;
            peakColumn = x;
        }
    }
    EXPECT_NEAR(peakColumn, 379, 3);
    // Far from the tone the curve stays low: 100 Hz (column 229) and 10 kHz (column 497).
    EXPECT_GT(curveTop(229), highest + 40);
    EXPECT_GT(curveTop(497), highest + 40);
}

// Ten openings and closings in the VST 3 host while audio runs between them: the editor window
// comes and goes each time and the last opening still draws.
TEST_F(VelumbraEditorDisplayTest, OpensAndClosesTenTimesInVst3)
{
    open(TARSIS_VELUMBRA_BUNDLE, TARSIS_VELUMBRA_LIBRARY, "Qvlb");
    ASSERT_NE(mView, nullptr);
    const auto tone = [](long first, std::vector<float>& main, std::vector<float>& side) {
        for (size_t i = 0; i < main.size(); ++i) {
            main[i] = sine(1000.0, 0.5, first + long(i));
            side[i] = 0.0f;
        }
    };
    reopen(10, tone);
}

// The same through the VST 2 host's editor calls, with blocks and idle calls between them.
TEST_F(VelumbraEditorDisplayTest, OpensAndClosesTenTimesInVst2)
{
    Vst2EditorReopen::reopen(
        TARSIS_VELUMBRA_LIBRARY, mHostWindow->parentHandle(), [this] { return editorWindow(); }, 1000.0);
}

}   // namespace
