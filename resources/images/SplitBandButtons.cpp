// The Velumbra editor's two small switches: the split mode (Post above, Pre lit below) and the band
// solo (an unlit "S" above, a lit one below). Each frame is 29 x 18 pixels.
#include "ImageDrawing.h"
#include "ImagePalette.h"
#include "ImageRecipes.h"

namespace ImageGenerator {

namespace {

// One face per frame with its own label; the lower frame is pressed and lit.
void drawLabelledFrames(CImageCanvas& canvas, const char* offLabel, const char* onLabel)
{
    const Box face{1.0, 1.0, canvas.frameWidth() - 1.0, canvas.frameHeight() - 1.0};
    for (int frame = 0; frame < 2; ++frame) {
        const double top = canvas.beginFrame(frame);
        drawButtonFace(canvas, face.moved(0.0, top), frame == 0 ? offLabel : onLabel, 9.0, frame == 1,
                       frame == 1, Palette::kAmber);
    }
    canvas.clipAll();
}

void drawPrePostButton(CImageCanvas& canvas)
{
    drawLabelledFrames(canvas, "Post", "Pre");
}

void drawSoloButton(CImageCanvas& canvas)
{
    drawLabelledFrames(canvas, "S", "S");
}

}   // namespace

const CImageRecipe kPrePostButton("ButtonPrePost.png", 29, 18, 2, drawPrePostButton);
const CImageRecipe kSoloButton("ButtonSolo.png", 29, 18, 2, drawSoloButton);

}   // namespace ImageGenerator
