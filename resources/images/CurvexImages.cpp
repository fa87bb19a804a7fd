// The Curvex editor's background: the names of the knobs under the curves, above their values, and of
// the filter position switch.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawCurvexBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"MIX", 298, 369, 9},
                                       {"FILTER", 378, 369, 9},
                                       {"PRE", 502, 386, 7, wuRzAGG::AlignLeft},
                                   });
}

const CImageRecipe kCurvexBackground("CurvexBackground.png", 700, 440, 1, drawCurvexBackground);

}   // namespace

}   // namespace ImageGenerator
