// The Platterine's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel
// probes on its controls and a screenshot kept in the build folder.
#include "../../../support/Vst3EditorWindow.h"

using PlatterineEditorDisplayTest = Vst3EditorWindow::CEditorWindowTest;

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
    EXPECT_GT(countBrighter(278, 188, 278 + 112, 188 + 112, 3 * 90), 400);
    EXPECT_GT(countBrighter(327, 80, 327 + 42, 80 + 42, 3 * 90), 60);
    EXPECT_GT(countBrighter(379, 102, 379 + 15, 102 + 15, 3 * 90), 8);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/platterine-editor-vst3.png");
}
