// The Centrix's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel probes
// on its controls and a screenshot kept in the build folder.
#include "../../../support/Vst3EditorWindow.h"

namespace {

class CentrixEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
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

TEST_F(CentrixEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_EDITOR_BUNDLE, TARSIS_EDITOR_LIBRARY, "Qcnx");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    // The big Mix knob and the two normal ones are drawn; the listen button is off (its LED dark).
    EXPECT_GT(drawnPixels(280, 112, 112, 112), 400);
    EXPECT_GT(drawnPixels(166, 233, 42, 42), 60);
    EXPECT_GT(drawnPixels(492, 243, 42, 42), 60);
    EXPECT_FALSE(isAmber(171 + 16, 279 + 14));
    // The slope menu shows its current entry in the value colour.
    EXPECT_GT(drawnPixels(320, 278, 60, 14), 5);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/centrix-editor-vst3.png");
}
