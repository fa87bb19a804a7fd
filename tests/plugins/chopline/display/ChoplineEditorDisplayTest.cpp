// The Chopline editor inside the editor shell, opened through the VST 3 test host in a real X11
// window under Xvfb: the pattern bars, the knobs and switches where the layout puts them, and a
// screenshot kept in the build folder.
#include "../../../support/Vst3EditorWindow.h"

#include <tuple>

namespace {

class ChoplineEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{};

TEST_F(ChoplineEditorDisplayTest, ShowsItsPatternAndControls)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_CHOPLINE_BUNDLE, TARSIS_CHOPLINE_LIBRARY, "Qchl");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    // The built-in pattern: every second tick of sixteen on, as light bars; the others dark.
    const double pitch = 25.75;
    for (int tick = 0; tick < 16; ++tick) {
        SCOPED_TRACE(tick);
        const int x = int(145 + tick * pitch + 12);
        if (tick % 2 == 0) {
            EXPECT_GT(brightness(x, 250), 3 * 80);
        } else {
            EXPECT_LT(brightness(x, 250), 3 * 50);
        }
    }
    // The knobs of the top and bottom rows, the Mix knob and the two switches show their images.
    for (const auto& [x, y, side] :
         {std::tuple{154, 83, 42}, std::tuple{229, 83, 42}, std::tuple{304, 83, 42}, std::tuple{379, 83, 42},
          std::tuple{277, 330, 42}, std::tuple{502, 330, 42}, std::tuple{443, 131, 26},
          std::tuple{519, 128, 29}, std::tuple{222, 339, 22}}) {
        SCOPED_TRACE(x);
        EXPECT_GT(countBrighter(x, y, x + side, y + side, 3 * 60), 10);
    }
    // The Speed box's text and its arrow.
    EXPECT_GT(countBrighter(145, 135, 195, 149, 3 * 90), 5);
    EXPECT_GT(countBrighter(195, 137, 205, 147, 3 * 40), 3);
    // A name on the background: Length over its knob.
    EXPECT_GT(countBrighter(232, 69, 268, 79, 3 * 80), 8);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/chopline-editor-vst3.png");
}

}   // namespace
