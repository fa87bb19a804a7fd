// The Grizzle editor's background: the names of its six knobs.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

// Passes six label rows to drawLabelledBackground; the recipe constant below makes the function
// reachable under its PNG name.
void drawGrizzleBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"FUZZ", 336, 146, 9},
                                       {"MIX", 315, 306, 7},
                                       {"EQ 1 FREQ", 214, 110, 9},
                                       {"EQ 1 GAIN", 187, 247, 9},
                                       {"EQ 2 FREQ", 486, 110, 9},
                                       {"EQ 2 GAIN", 513, 247, 9},
                                   });
}

// One frame, 700 by 440 unless the request names another size; the rows above are passed unchanged
// at either size.
const CImageRecipe kGrizzleBackground("GrizzleBackground.png", 700, 440, 1, drawGrizzleBackground);

}   // namespace

}   // namespace ImageGenerator
