// The Chopline editor's background: the names of the pattern knobs above them, of the switches beside
// them, and of the shaping knobs under the pattern between knob and value.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawChoplineBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"SPEED", 175, 74, 9},
                                       {"LENGTH", 250, 74, 9},
                                       {"OFFSET", 325, 74, 9},
                                       {"SHUFFLE", 400, 74, 9},
                                       {"MIX", 456, 124, 7},
                                       {"FREE RUN", 516, 142, 7, wuRzAGG::AlignRight},
                                       {"MODE", 218, 350, 7, wuRzAGG::AlignRight},
                                       {"WIDTH", 298, 377, 7},
                                       {"GATE", 373, 377, 7},
                                       {"DECAY", 448, 377, 7},
                                       {"CONTOUR", 523, 377, 7},
                                   });
}

const CImageRecipe kChoplineBackground("ChoplineBackground.png", 700, 440, 1, drawChoplineBackground);

}   // namespace

}   // namespace ImageGenerator
