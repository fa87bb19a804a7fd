// The Holdwane editor's background: the names of the knobs round the freeze button, each above its
// value, and of the two small knobs under theirs.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawHoldwaneBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"GRAIN SIZE", 259, 242, 7},
                                       {"OVERLAP", 165, 281, 7},
                                       {"SPEED", 248, 294, 7},
                                       {"PITCH", 217, 346, 7},
                                       {"GRAIN/SPECTRAL", 440, 242, 7},
                                       {"SMEAR", 541, 281, 7},
                                       {"VOLUME", 452, 294, 7},
                                       {"REDUCER", 483, 346, 7},
                                   });
}

const CImageRecipe kHoldwaneBackground("HoldwaneBackground.png", 700, 440, 1, drawHoldwaneBackground);

}   // namespace

}   // namespace ImageGenerator
