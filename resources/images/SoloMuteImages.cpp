// Band solo and mute buttons: the off frame on top, the lit on frame below.
#include "ImageDrawing.h"
#include "ImagePalette.h"
#include "ImageRecipes.h"

namespace ImageGenerator {

namespace {

Box buttonFace(const CImageCanvas& canvas)
{
    return {1.0, 1.0, canvas.frameWidth() - 1.0, canvas.frameHeight() - 1.0};
}

void drawSoloButton(CImageCanvas& canvas)
{
    drawTwoStateButton(canvas, buttonFace(canvas), "S", 9.0, Palette::kAmber);
}

void drawMuteButton(CImageCanvas& canvas)
{
    drawTwoStateButton(canvas, buttonFace(canvas), "M", 9.0, Palette::kBypassRed);
}

const CImageRecipe kSolo("Solo.png", 27, 20, 2, drawSoloButton);
const CImageRecipe kMute("Mute.png", 27, 20, 2, drawMuteButton);

}   // namespace

}   // namespace ImageGenerator
