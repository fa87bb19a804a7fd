// The Vocorra editor's background: the names of the knob row under the envelope pages, each between its knob
// and its value (the pages leave no room above the knobs).
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawVocorraBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"MIX", 200, 373, 7},
                                       {"SPEED", 261, 373, 7},
                                       {"SYNC", 298, 373, 7},
                                       {"FORMANT", 350, 373, 7},
                                       {"OFFSET", 425, 373, 7},
                                       {"ROBOTIZE", 500, 373, 7},
                                   });
}

const CImageRecipe kVocorraBackground("VocorraBackground.png", 700, 440, 1, drawVocorraBackground);

}   // namespace

}   // namespace ImageGenerator
