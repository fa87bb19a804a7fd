// The Centrix editor's background: the names of its five controls.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

// Passes five label rows to drawLabelledBackground, which does the drawing; the recipe below ties
// that to a file name.
void drawCentrixBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"MIX", 336, 103, 9},
                                       {"SPLIT FREQUENCY", 187, 222, 9},
                                       {"STEREO LEVEL", 513, 222, 9},
                                       {"SLOPE dB/OCT", 350, 270, 7},
                                       {"LISTEN MONO", 187, 316, 7},
                                   });
}

// The size is a default: CentrixBackground.png:350x220 gives a smaller canvas, but the label
// coordinates passed stay the same.
const CImageRecipe kCentrixBackground("CentrixBackground.png", 700, 440, 1, drawCentrixBackground);

}   // namespace

}   // namespace ImageGenerator
