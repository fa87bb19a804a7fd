// The Sibilo editor's background: the detection and processing sections and the names of their
// controls; the processing knobs under the display carry theirs between knob and value.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawSibiloBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"DETECTION", 139, 100, 9, wuRzAGG::AlignLeft},
                                       {"GAIN", 292, 79, 7},
                                       {"LOW FREQ", 336, 79, 7},
                                       {"HIGH FREQ", 432, 79, 7},
                                       {"SOLO", 541, 79, 7},
                                       {"PROCESSING", 139, 347, 9, wuRzAGG::AlignLeft},
                                       {"SOLO", 267, 373, 7},
                                       {"THRESHOLD", 308, 373, 7},
                                       {"RANGE", 380, 373, 7},
                                       {"WIDTH", 452, 373, 7},
                                       {"SPEED", 524, 373, 7},
                                   });
}

const CImageRecipe kSibiloBackground("SibiloBackground.png", 700, 440, 1, drawSibiloBackground);

}   // namespace

}   // namespace ImageGenerator
