// The Hallora editor's background: the names of its knobs and switches, each above its value (or
// beside the switch), the display above leaving no room over the knobs.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawHalloraBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"PRE DELAY", 239, 198, 7},
                                       {"SYNC", 143, 228, 7},
                                       {"DECAY", 374, 198, 7},
                                       {"SIZE", 509, 198, 7},
                                       {"MODULATION", 225, 250, 7},
                                       {"TYPE", 174, 264, 7, wuRzAGG::AlignRight},
                                       {"DIFFUSION", 214, 287, 7},
                                       {"DAMPING", 224, 325, 7},
                                       {"EARLY/TAIL MIX", 483, 250, 7},
                                       {"MONO LEVEL", 484, 287, 7},
                                       {"STEREO LEVEL", 474, 325, 7},
                                       {"MIX", 350, 379, 7},
                                       {"FILTER", 257, 375, 7, wuRzAGG::AlignRight},
                                       {"MIX MODE", 443, 375, 7, wuRzAGG::AlignLeft},
                                       {"LOW / HIGH CUT", 192, 399, 7, wuRzAGG::AlignRight},
                                   });
}

const CImageRecipe kHalloraBackground("HalloraBackground.png", 700, 440, 1, drawHalloraBackground);

}   // namespace

}   // namespace ImageGenerator
