// The Semivo editor's background: the names of its five knobs and of the whole-steps switch.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawSemivoBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"TRANSPOSE", 199, 107, 9},
                                       {"STEPS", 181, 175, 7, wuRzAGG::AlignRight},
                                       {"FINE", 189, 234, 9},
                                       {"MIX", 335, 133, 9},
                                       {"GRAIN SIZE", 499, 107, 9},
                                       {"FEEDBACK", 514, 234, 9},
                                   });
}

const CImageRecipe kSemivoBackground("SemivoBackground.png", 700, 440, 1, drawSemivoBackground);

}   // namespace

}   // namespace ImageGenerator
