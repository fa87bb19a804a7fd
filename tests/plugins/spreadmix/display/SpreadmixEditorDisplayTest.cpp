// The Spreadmix's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel
// probes on its controls and a screenshot kept in the build folder.
#include "../../../support/Vst3EditorWindow.h"

using SpreadmixEditorDisplayTest = Vst3EditorWindow::CEditorWindowTest;

TEST_F(SpreadmixEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    const TarsisTestHost::ViewRect size = open(TARSIS_EDITOR_BUNDLE, TARSIS_EDITOR_LIBRARY, "QspX");
    ASSERT_EQ(size.right - size.left, 700);
    ASSERT_NE(editorWindow(), 0u);
    // The band display's grid, labels and band borders, the level knobs and the buttons.
    EXPECT_GT(countBrighter(141, 113, 141 + 417, 113 + 121, 3 * 90), 300);
    EXPECT_GT(countBrighter(151, 265, 151 + 42, 265 + 42, 3 * 90), 60);
    EXPECT_GT(countBrighter(184, 342, 184 + 42, 342 + 42, 3 * 90), 60);
    EXPECT_GT(countBrighter(180, 242, 180 + 55, 242 + 20, 3 * 90), 40);
    saveScreenshot(std::string(TARSIS_TEST_BINARY_DIR) + "/spreadmix-editor-vst3.png");
}
