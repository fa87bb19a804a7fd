// The Centrix's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel probes
// on its controls and a screenshot kept in the build folder.
#include "EditorDisplayFixture.h"

using CentrixEditorDisplayTest = EditorDisplay::EditorDisplayFixture;

TEST_F(CentrixEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    const Window window = openEditor("Qcnx");
    ASSERT_NE(window, 0u);
    // The big Mix knob and the two normal ones are drawn; the listen button is off (its LED dark).
    EXPECT_GT(drawnPixels(window, 280, 112, 112, 112), 400);
    EXPECT_GT(drawnPixels(window, 166, 233, 42, 42), 60);
    EXPECT_GT(drawnPixels(window, 492, 243, 42, 42), 60);
    EXPECT_FALSE(isAmber(window, 171 + 16, 279 + 14));
    // The slope menu shows its current entry in the value colour.
    EXPECT_GT(drawnPixels(window, 320, 278, 60, 14), 5);
    saveScreenshot(window, "centrix-editor-vst3.png");
}
