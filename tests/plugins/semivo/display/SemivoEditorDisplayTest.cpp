// The Semivo editor inside the editor shell, opened through the VST 3 test host in a real X11
// window under Xvfb: its knobs and the whole-steps button, and a screenshot kept in the build folder.
#include "../../../support/Vst3EditorWindow.h"

#include <tuple>

namespace {

class SemivoEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{};

TEST_F(SemivoEditorDisplayTest, ShowsItsKnobsAndButton)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_SEMIVO_BUNDLE, TARSIS_SEMIVO_LIBRARY, "Qsmv");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    for (const auto& [x, y, side] :
         {std::tuple{178, 116, 42}, std::tuple{168, 243, 42}, std::tuple{478, 116, 42},
          std::tuple{488, 243, 42}, std::tuple{279, 142, 112}, std::tuple{184, 161, 32}}) {
        SCOPED_TRACE(x);
        EXPECT_GT(countBrighter(x, y, x + side, y + side, 3 * 60), 10);
    }
    // The value boxes under and beside the knobs.
    EXPECT_GT(countBrighter(319, 267, 379, 281, 3 * 90), 5);
    EXPECT_GT(countBrighter(216, 168, 276, 182, 3 * 90), 5);
    // The names on the background: Transpose above its knob, Feedback above its own.
    EXPECT_GT(countBrighter(170, 100, 230, 114, 3 * 110), 20);
    EXPECT_GT(countBrighter(480, 227, 540, 241, 3 * 110), 20);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/semivo-editor-vst3.png");
}

}   // namespace
