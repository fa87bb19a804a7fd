// The Spreadmix editor's background: the names of its menus, its mix knob and its level rows.
#include "ImageRecipes.h"
#include "ShellPanels.h"

namespace ImageGenerator {

namespace {

void drawSpreadmixBackground(CImageCanvas& canvas)
{
    constexpr auto kRight = wuRzAGG::AlignRight;
    drawLabelledBackground(canvas, {
                                       {"BANDS", 300, 76, 7},
                                       {"MIX", 349.5, 76, 7},
                                       {"SLOPE dB/OCT", 400, 76, 7},
                                       {"SIDE", 146, 286, 9, kRight},
                                       {"MID", 179, 363, 9, kRight},
                                   });
}

const CImageRecipe kSpreadmixBackground("SpreadmixBackground.png", 700, 440, 1, drawSpreadmixBackground);

}   // namespace

}   // namespace ImageGenerator
