// The Vocorra editor inside the editor shell, opened through the VST 3 test host in a real X11
// window under Xvfb: the main knobs, the page switch with the first page lit, the envelope page and
// its row of arc knobs, and a screenshot kept in the build folder.
#include "EditorWindowFixture.h"

using namespace EditorWindowTest;

TEST_F(EditorWindowFixture, VocorraEditorShowsItsKnobsAndTheEnvelopePage)
{
    open("Qvcr");
    for (const auto& [x, y, size] :
         {std::tuple{179, 326, 42}, std::tuple{240, 326, 42}, std::tuple{329, 326, 42},
          std::tuple{404, 326, 42}, std::tuple{479, 326, 42}, std::tuple{282, 335, 29}}) {
        SCOPED_TRACE(x);
        EXPECT_GT(litPixels(x, y, x + size, y + size, 3 * 60), 10);
    }
    // The first page button is lit, the others only framed.
    EXPECT_GT(pixel(141 + 48, 95 + 4).sum(), pixel(141 + 98 + 48, 95 + 4).sum() + 40);
    // The envelope's filled ramp and the arc knobs below it.
    EXPECT_GT(litPixels(141, 110, 558, 290, 3 * 70), 200);
    EXPECT_GT(litPixels(141, 291, 558, 315, 3 * 70), 40);
    saveScreenshot("vocorra-editor-vst3.png");
}
