// The Prismel editor's own images: the main selector bar with its glow, and the three small toggle
// buttons beside the morph pad (record, morph LFO power, morph mix). The knobs use the shared
// "DialFilmstrip.png" at the bundle's own frame size.
#include "ImageDrawing.h"
#include "ImagePalette.h"
#include "ImageRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ImageGenerator {

namespace {

// The bar: six items of 39 x 16 at (5 + 40k, 5) in each 250 x 25 frame; frame f shows item f lit.
// Each item is a 12-pixel face (where the bar takes clicks) over a 4-pixel drop shadow: a lit item
// sinks by losing the shadow, as the bar draws it 4 pixels shorter.
constexpr int kBarItems = 6;
constexpr double kItemLeft = 5.0;
constexpr double kItemPitch = 40.0;
constexpr double kItemTop = 5.0;
constexpr double kItemWidth = 39.0;
constexpr double kFaceHeight = 12.0;
constexpr double kShadowHeight = 4.0;
const char* const kBarLabels[kBarItems] = {"FFT 1", "FFT 2", "FFT 3", "FFT 4", "ENV", "LFO"};

Box faceBox(int item, double top)
{
    const double left = kItemLeft + kItemPitch * item;
    return {left, top + kItemTop, left + kItemWidth, top + kItemTop + kFaceHeight};
}

void drawButtonbarDisplay(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    for (int frame = 0; frame < canvas.frameCount(); ++frame) {
        const double top = canvas.beginFrame(frame);
        for (int item = 0; item < kBarItems; ++item) {
            const bool lit = item == frame;
            const Box face = faceBox(item, top);
            agg.noLine();
            for (int step = 1; step <= int(kShadowHeight); ++step) {
                agg.fillColor(Colour(0, 0, 0, uint8_t(110 - 25 * step)));
                agg.roundedRect(face.left + 1.0, face.bottom - 3.0 + step, face.right - 1.0,
                                face.bottom + step, 3.0);
            }
            drawButtonFace(canvas, face, kBarLabels[item], 9.0, lit, lit, Palette::kAmber);
        }
    }
    canvas.clipAll();
}

// A soft amber glow over the upper 12 pixels of each item, added to the bar by the editor with the
// filter's morph weight as alpha: the brightest pixel is half opaque.
void drawButtonbarOverlay(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    canvas.beginFrame(0);
    agg.noLine();
    for (int item = 0; item < kBarItems; ++item) {
        const Box cell{kItemLeft + kItemPitch * item, kItemTop, kItemLeft + kItemPitch * item + 38.0,
                       kItemTop + 12.0};
        for (int ring = 0; ring < 6; ++ring) {
            const double inset = ring * 1.5;
            agg.fillColor(Colour(250, 200, 60, 14 + ring * 4));
            agg.roundedRect(cell.left + inset, cell.top + inset * 0.5, cell.right - inset,
                            cell.bottom - inset * 0.5, 4.0);
        }
    }
    canvas.clipAll();
}

void drawButtonRecord(CImageCanvas& canvas)
{
    drawSymbolButton(canvas, Palette::kBypassRed, 3.0, 42.0,
                     [](wuRzAGG& agg, const Box& face, Colour colour) {
                         const double r = face.height() * 0.28;
                         agg.noLine();
                         agg.fillColor(colour);
                         agg.ellipse(face.centreX(), face.centreY(), r, r);
                     });
}

void drawButtonOnOffSymbol(CImageCanvas& canvas)
{
    drawSymbolButton(canvas, Palette::kAmber, 3.0, 42.0, [](wuRzAGG& agg, const Box& face, Colour colour) {
        const double r = face.height() * 0.3;
        const double cx = face.centreX();
        const double cy = face.centreY() + 0.5;
        agg.noFill();
        agg.lineColor(colour);
        agg.lineWidth(1.2);
        agg.arc(cx, cy, r, r, -std::numbers::pi * 0.5 + 0.6, std::numbers::pi * 2.0 - 1.2);
        agg.line(cx, cy - r - 1.0, cx, cy - 0.5);
    });
}

// The morph-mix button sits just left of the main bar: its face is narrower.
void drawButtonXYController(CImageCanvas& canvas)
{
    drawSymbolButton(canvas, Palette::kAmber, 3.0, 31.0, [](wuRzAGG& agg, const Box& face, Colour colour) {
        const double half = face.height() * 0.3;
        const double cx = std::floor(face.centreX()) + 0.5;
        const double cy = std::floor(face.centreY()) + 0.5;
        agg.noFill();
        agg.lineColor(colour);
        agg.lineWidth(1.0);
        agg.rectangle(cx - half - 1.0, cy - half, cx + half + 1.0, cy + half);
        agg.line(cx, cy - half, cx, cy + half);
        agg.line(cx - half - 1.0, cy, cx + half + 1.0, cy);
        agg.noLine();
        agg.fillColor(colour);
        agg.ellipse(cx + half * 0.5, cy - half * 0.5, 1.3, 1.3);
    });
}

const CImageRecipe kButtonbarDisplay("ButtonbarDisplay.png", 250, 25, 6, drawButtonbarDisplay);
const CImageRecipe kButtonbarDisplayOverlay("ButtonbarDisplayOverlay.png", 250, 25, 1, drawButtonbarOverlay);
const CImageRecipe kButtonRecord("ButtonRecord.png", 46, 26, 2, drawButtonRecord);
const CImageRecipe kButtonOnOffSymbol("ButtonOnOffSymbol.png", 46, 26, 2, drawButtonOnOffSymbol);
const CImageRecipe kButtonXYController("ButtonXYController.png", 46, 26, 2, drawButtonXYController);

}   // namespace

}   // namespace ImageGenerator
