// The Semivo editor inside the editor shell, opened through the VST 3 test host in a real X11
// window under Xvfb: its knobs and the whole-steps button, and a screenshot kept in the build folder.
#include "EditorWindowFixture.h"

using namespace EditorWindowTest;

TEST_F(EditorWindowFixture, SemivoEditorShowsItsKnobsAndButton)
{
    open("Qsmv");
    for (const auto& [x, y, size] :
         {std::tuple{178, 116, 42}, std::tuple{168, 243, 42}, std::tuple{478, 116, 42},
          std::tuple{488, 243, 42}, std::tuple{279, 142, 112}, std::tuple{184, 161, 32}}) {
        SCOPED_TRACE(x);
        EXPECT_GT(litPixels(x, y, x + size, y + size, 3 * 60), 10);
    }
    // The value boxes under and beside the knobs.
    EXPECT_GT(litPixels(319, 267, 379, 281), 5);
    EXPECT_GT(litPixels(216, 168, 276, 182), 5);
    saveScreenshot("semivo-editor-vst3.png");
}
