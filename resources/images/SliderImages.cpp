// The range slider's images: the lit LED strip (drawn additively over the panel, so black adds
// nothing) and the handle.
#include "ImageDrawing.h"
#include "ImagePalette.h"
#include "ImageRecipes.h"

#include <algorithm>

namespace ImageGenerator {
namespace {

// Segments of 3 lit pixels and 1 black one from x = 3; the last segment is 3 pixels longer.
constexpr int kLedPitch = 4;
constexpr int kLedStart = 3;
constexpr int kLedLit = 3;
constexpr int kLedLastExtra = 3;

void drawLedSlider(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    canvas.beginFrame(0);
    agg.noLine();
    agg.fillColor(Colour(0, 0, 0, 255));
    agg.rectangle(0.0, 0.0, w, h);
    const int segments = (int(w) - kLedStart - kLedLastExtra) / kLedPitch;
    const double top = 2.0;
    const double bottom = h - 2.0;
    for (int s = 0; s < segments; ++s) {
        const double left = kLedStart + s * kLedPitch;
        const double right = left + kLedLit + (s == segments - 1 ? kLedLastExtra : 0);
        fillGradient(canvas, {left, top, right, bottom}, 0.0, Palette::kAmber, Colour(150, 110, 25, 255));
    }
    canvas.clipAll();
}

// The handle: a small raised block with a lit grip line.
void drawSliderHandle(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    canvas.beginFrame(0);
    fillGradient(canvas, {0.5, 0.5, w - 0.5, h - 0.5}, 2.0, Palette::kKnobLight, Palette::kKnobDark);
    agg.noFill();
    agg.lineColor(Palette::kEdgeDark);
    agg.lineWidth(1.0);
    agg.roundedRect(0.5, 0.5, w - 0.5, h - 0.5, 2.0);
    agg.noLine();
    agg.fillColor(Palette::kAmber);
    const double cx = std::floor(w / 2.0);
    agg.rectangle(cx - 1.0, 3.0, cx + 1.0, h - 3.0);
    canvas.clipAll();
}

}   // namespace

const CImageRecipe kLedSlider("LEDSlider.png", 297, 18, 1, drawLedSlider);
const CImageRecipe kSliderHandle("Slider.png", 14, 20, 1, drawSliderHandle);

}   // namespace ImageGenerator
