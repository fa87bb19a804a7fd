// The Spreadmix's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel
// probes on its controls and a screenshot kept in the build folder.
#include "../../../support/Vst3EditorWindow.h"

namespace {

class SpreadmixEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
{
protected:
    // The amber of lit buttons, segments and value arcs.
    bool isAmber(int x, int y)
    {
        const Vst3EditorWindow::Rgb p = pixel(x, y);
        return p.red > 150 && p.green > 100 && p.blue < 110;
    }
    // Pixels of the rectangle clearly brighter than the dark panel behind the controls.
    int drawnPixels(int left, int top, int width, int height)
    {
        return countPixels(left, top, left + width, top + height,
                           [](const Vst3EditorWindow::Rgb& p) { return p.red + p.green + p.blue > 3 * 90; });
    }
};

}   // namespace

TEST_F(SpreadmixEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_EDITOR_BUNDLE, TARSIS_EDITOR_LIBRARY, "QspX");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    // The band display's grid, labels and band borders, the level knobs and the buttons.
    EXPECT_GT(drawnPixels(141, 113, 417, 121), 300);
    EXPECT_GT(drawnPixels(151, 265, 42, 42), 60);
    EXPECT_GT(drawnPixels(184, 342, 42, 42), 60);
    EXPECT_GT(drawnPixels(180, 242, 55, 20), 40);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/spreadmix-editor-vst3.png");
}
