// The Platterine's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel
// probes on its controls and a screenshot kept in the build folder.
#include "../../../support/Vst3EditorWindow.h"

namespace {

class PlatterineEditorDisplayTest : public Vst3EditorWindow::CEditorWindowTest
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

TEST_F(PlatterineEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_EDITOR_BUNDLE, TARSIS_EDITOR_LIBRARY, "Qplt");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    // The type selectors at type 1: their first segment lit, the third not.
    for (const int top : {205, 286}) {
        SCOPED_TRACE(top);
        EXPECT_TRUE(isAmber(202 + 4, top + 5));
        EXPECT_FALSE(isAmber(202 + 36, top + 5));
    }
    // Auto-off is on by default: the power switch's LED is lit.
    EXPECT_TRUE(isAmber(646 + 16, 48 + 14));
    // Every knob kind is drawn: the big Mix dial, a normal dial, a mini knob.
    EXPECT_GT(drawnPixels(278, 188, 112, 112), 400);
    EXPECT_GT(drawnPixels(327, 80, 42, 42), 60);
    EXPECT_GT(drawnPixels(379, 102, 15, 15), 8);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/platterine-editor-vst3.png");
}
