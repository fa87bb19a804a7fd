// The Prismel editor's background: the names of the morph controls that carry none of their own.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawPrismelBackground(CImageCanvas& canvas)
{
    drawLabelledBackground(canvas, {
                                       {"MORPH SPEED", 436, 302, 7},
                                       {"MORPH", 517, 301, 7},
                                   });
}

const CImageRecipe kPrismelBackground("PrismelBackground.png", 700, 440, 1, drawPrismelBackground);

}   // namespace

}   // namespace ImageGenerator
