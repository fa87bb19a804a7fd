// The Sweepling editor's background: the names of the main knobs under the pages, each between its knob
// and its value (the pages' buttons leave no room above).
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawSweeplingBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"MIX", 140, 382, 7},
                                       {"LP CUTOFF", 210, 382, 7},
                                       {"LP RESO", 280, 382, 7},
                                       {"HP CUTOFF", 350, 382, 7},
                                       {"HP RESO", 420, 382, 7},
                                       {"PAN", 490, 382, 7},
                                       {"VOLUME", 560, 382, 7},
                                   });
}

const CImageRecipe kSweeplingBackground("SweeplingBackground.png", 700, 440, 1, drawSweeplingBackground);

}   // namespace

}   // namespace ImageGenerator
