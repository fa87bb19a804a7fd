// The Centrix's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel probes
// on its controls and a screenshot kept in the build folder.
#include "../../../support/Vst3EditorWindow.h"

using CentrixEditorDisplayTest = Vst3EditorWindow::CEditorWindowTest;

TEST_F(CentrixEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_EDITOR_BUNDLE, TARSIS_EDITOR_LIBRARY, "Qcnx");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    // The big Mix knob and the two normal ones are drawn; the listen button is off (its LED dark).
    EXPECT_GT(countBrighter(280, 112, 280 + 112, 112 + 112, 3 * 90), 400);
    EXPECT_GT(countBrighter(166, 233, 166 + 42, 233 + 42, 3 * 90), 60);
    EXPECT_GT(countBrighter(492, 243, 492 + 42, 243 + 42, 3 * 90), 60);
    EXPECT_FALSE(isAmber(171 + 16, 279 + 14));
    // The slope menu shows its current entry in the value colour.
    EXPECT_GT(countBrighter(320, 278, 320 + 60, 278 + 14, 3 * 90), 5);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/centrix-editor-vst3.png");
}
