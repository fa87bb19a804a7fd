// The Grizzle's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel probes
// on its knobs and a screenshot kept in the build folder.
#include "../../../support/Vst3EditorWindow.h"

using GrizzleEditorDisplayTest = Vst3EditorWindow::CEditorWindowTest;

TEST_F(GrizzleEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_EDITOR_BUNDLE, TARSIS_EDITOR_LIBRARY, "Qgrz");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    EXPECT_GT(countBrighter(280, 155, 280 + 112, 155 + 112, 3 * 90), 400);
    EXPECT_GT(countBrighter(302, 315, 302 + 26, 315 + 26, 3 * 90), 20);
    EXPECT_GT(countBrighter(193, 119, 193 + 42, 119 + 42, 3 * 90), 60);
    EXPECT_GT(countBrighter(492, 256, 492 + 42, 256 + 42, 3 * 90), 60);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/grizzle-editor-vst3.png");
}
