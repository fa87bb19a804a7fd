// The Quietor editor's background: the names of its knobs and of the side-chain switch.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawQuietorBackground(CImageCanvas& canvas)
{
    // Positions are fixed numbers within the 700 x 440 frame, so resizing it means revisiting
    // them. ATTACK and RELEASE lie 100 either side of the middle, x 350; MIX and HOLD lie 60
    // either side, aligned right and left so their texts run outwards.
    drawLabelledBackground(canvas, {
                                       {"THRESHOLD", 323, 75, 9},
                                       {"SIDECHAIN", 265, 104, 7, wuRzAGG::AlignRight},
                                       {"SHAPE", 151, 311, 7},
                                       {"ATTACK", 250, 317, 9},
                                       {"RELEASE", 450, 317, 9},
                                       {"SHAPE", 554, 311, 7},
                                       {"MIX", 290, 377, 9, wuRzAGG::AlignRight},
                                       {"HOLD", 410, 377, 9, wuRzAGG::AlignLeft},
                                   });
}

// findRecipe matches this name exactly, case included.
const CImageRecipe kQuietorBackground("QuietorBackground.png", 700, 440, 1, drawQuietorBackground);

}   // namespace

}   // namespace ImageGenerator
