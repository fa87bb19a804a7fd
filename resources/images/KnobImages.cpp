// Knob filmstrips shared by the editors: the shell's gain knobs, the normal and big dials, the
// large product dial and the mini knob. Each frame shows one position; frame i of n is i / (n - 1).
#include "ImageDrawing.h"
#include "ImageRecipes.h"

#include <algorithm>

namespace ImageGenerator {

namespace {

void drawScaledKnobs(CImageCanvas& canvas)
{
    drawKnobFilmstrip(canvas, knobStyleFor(canvas.frameWidth(), canvas.frameHeight()));
}

// Unity gain is position 0.5, between frames 63 and 64, so the arc grows both ways from 12 o'clock.
void drawGainDials(CImageCanvas& canvas)
{
    KnobStyle style = knobStyleFor(canvas.frameHeight(), canvas.frameHeight());
    style.bipolar = true;
    drawKnobFilmstrip(canvas, style);
}

// The smallest knob: no room for a body gap, so a thinner arc close to the edge.
void drawMiniDial(CImageCanvas& canvas)
{
    KnobStyle style = knobStyleFor(canvas.frameWidth(), canvas.frameHeight());
    style.arcWidth = 1.5;
    style.radius = std::min(canvas.frameWidth(), canvas.frameHeight()) / 2.0 - 1.0;
    drawKnobFilmstrip(canvas, style);
}

const CImageRecipe kNormalDial("NormalDial.png", 42, 42, 65, drawScaledKnobs);
const CImageRecipe kBigDial("BigDial.png", 112, 112, 128, drawScaledKnobs);
const CImageRecipe kDialFilmstrip("DialFilmstrip.png", 60, 60, 128, drawScaledKnobs);
const CImageRecipe kMiniDial("MiniDial.png", 15, 15, 65, drawMiniDial);
// Centred over the 55-pixel meter above it, with the value readout just below the dial.
const CImageRecipe kGainDials("GainDialsFilmstrip.png", 88, 38, 128, drawGainDials);

}   // namespace

}   // namespace ImageGenerator
