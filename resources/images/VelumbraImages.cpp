// The Velumbra editor's background: the two bands and the names of their controls above them, the
// bottom knobs' names between knob and value (the display leaves no room above them).
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawVelumbraBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"LOWER BAND", 144, 70, 9, wuRzAGG::AlignLeft},
                                       {"TRANSPOSE", 234, 74, 7},
                                       {"FINE", 274, 86, 7},
                                       {"VOLUME", 154, 127, 7},
                                       {"SOLO", 217, 130, 7},
                                       {"SPLIT", 335, 95, 7},
                                       {"UPPER BAND", 553, 70, 9, wuRzAGG::AlignRight},
                                       {"TRANSPOSE", 463, 74, 7},
                                       {"FINE", 429, 86, 7},
                                       {"VOLUME", 548, 127, 7},
                                       {"SOLO", 479, 130, 7},
                                       {"FFT SIZE", 200, 378, 7},
                                       {"OVERSAMPLE", 270, 378, 7},
                                       {"VIBRATO RATE", 349, 378, 7},
                                       {"VIBRATO AMOUNT", 419, 378, 7},
                                       {"MIX", 497, 378, 7},
                                   });
}

const CImageRecipe kVelumbraBackground("VelumbraBackground.png", 700, 440, 1, drawVelumbraBackground);

}   // namespace

}   // namespace ImageGenerator
