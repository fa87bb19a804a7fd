// The Spreadmix's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel
// probes on its controls and a screenshot kept in the build folder.
#include "EditorDisplayFixture.h"

using SpreadmixEditorDisplayTest = EditorDisplay::EditorDisplayFixture;

TEST_F(SpreadmixEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    const Window window = openEditor("QspX");
    ASSERT_NE(window, 0u);
    // The band display's grid, labels and band borders, the level knobs and the buttons.
    EXPECT_GT(drawnPixels(window, 141, 113, 417, 121), 300);
    EXPECT_GT(drawnPixels(window, 151, 265, 42, 42), 60);
    EXPECT_GT(drawnPixels(window, 184, 342, 42, 42), 60);
    EXPECT_GT(drawnPixels(window, 180, 242, 55, 20), 40);
    saveScreenshot(window, "spreadmix-editor-vst3.png");
}
