// The Platterine's whole editor in the VST 3 test host, in a real X11 window under Xvfb: pixel
// probes on its controls and a screenshot kept in the build folder.
#include "EditorDisplayFixture.h"

using PlatterineEditorDisplayTest = EditorDisplay::EditorDisplayFixture;

TEST_F(PlatterineEditorDisplayTest, Vst3HostShowsTheWholeEditor)
{
    const Window window = openEditor("Qplt");
    ASSERT_NE(window, 0u);
    // The type selectors at type 1: their first segment lit, the third not.
    for (const int top : {205, 286}) {
        SCOPED_TRACE(top);
        EXPECT_TRUE(isAmber(window, 202 + 4, top + 5));
        EXPECT_FALSE(isAmber(window, 202 + 36, top + 5));
    }
    // Auto-off is on by default: the power switch's LED is lit.
    EXPECT_TRUE(isAmber(window, 646 + 16, 48 + 14));
    // Every knob kind is drawn: the big Mix dial, a normal dial, a mini knob.
    EXPECT_GT(drawnPixels(window, 278, 188, 112, 112), 400);
    EXPECT_GT(drawnPixels(window, 327, 80, 42, 42), 60);
    EXPECT_GT(drawnPixels(window, 379, 102, 15, 15), 8);
    saveScreenshot(window, "platterine-editor-vst3.png");
}
