// The Grizzle's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel probes
// on its knobs and a screenshot kept in the build folder.
#include "EditorDisplayFixture.h"

using GrizzleEditorDisplayTest = EditorDisplay::EditorDisplayFixture;

TEST_F(GrizzleEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    const Window window = openEditor("Qgrz");
    ASSERT_NE(window, 0u);
    EXPECT_GT(drawnPixels(window, 280, 155, 112, 112), 400);
    EXPECT_GT(drawnPixels(window, 302, 315, 26, 26), 20);
    EXPECT_GT(drawnPixels(window, 193, 119, 42, 42), 60);
    EXPECT_GT(drawnPixels(window, 492, 256, 42, 42), 60);
    saveScreenshot(window, "grizzle-editor-vst3.png");
}
