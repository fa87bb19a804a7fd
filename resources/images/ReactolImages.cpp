// The Reactol editor's own images: the save and clear buttons beside the record button (the same
// small symbol buttons), and the padlock laid over the current fingerprint while it is locked.
#include "ImageDrawing.h"
#include "ImagePalette.h"
#include "ImageRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ImageGenerator {

namespace {

// A floppy disk: the body with a cut corner, the shutter on top and the label below.
void drawButtonSave(CImageCanvas& canvas)
{
    drawSymbolButton(canvas, Palette::kAmber, 3.0, 42.0, [](wuRzAGG& agg, const Box& face, Colour colour) {
        const double half = std::floor(face.height() * 0.36);
        const double cx = std::floor(face.centreX()) + 0.5;
        const double cy = std::floor(face.centreY()) + 0.5;
        const double l = cx - half;
        const double t = cy - half;
        const double r = cx + half;
        const double b = cy + half;
        agg.noFill();
        agg.lineColor(colour);
        agg.lineWidth(1.0);
        agg.moveTo(l, t);
        agg.lineTo(r - 2.0, t);
        agg.lineTo(r, t + 2.0);
        agg.lineTo(r, b);
        agg.lineTo(l, b);
        agg.closePolygon();
        agg.drawPath(wuRzAGG::StrokeOnly);
        agg.noLine();
        agg.fillColor(colour);
        agg.rectangle(cx - half * 0.5, t, cx + half * 0.4, t + half * 0.7);
        agg.rectangle(l + 1.5, cy + 1.0, r - 1.5, b - 1.0);
    });
}

// A flat line: the flat fingerprint the button restores.
void drawButtonClear(CImageCanvas& canvas)
{
    drawSymbolButton(canvas, Palette::kAmber, 3.0, 42.0, [](wuRzAGG& agg, const Box& face, Colour colour) {
        const double half = std::floor(face.width() * 0.25);
        const double cy = std::floor(face.centreY()) + 0.5;
        agg.noFill();
        agg.lineColor(colour);
        agg.lineWidth(1.5);
        agg.line(face.centreX() - half, cy, face.centreX() + half, cy);
        agg.lineWidth(1.0);
        agg.line(face.centreX() - half, cy - 3.0, face.centreX() - half, cy + 3.0);
        agg.line(face.centreX() + half, cy - 3.0, face.centreX() + half, cy + 3.0);
    });
}

// A padlock: the shackle above, the body below with its keyhole; drawn opaque (the view lays it
// over the bars at half alpha).
void drawLock(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    canvas.beginFrame(0);
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    const double bodyTop = std::round(h * 0.45);
    agg.noFill();
    agg.lineColor(Palette::kTint);
    agg.lineWidth(std::max(2.0, w * 0.12));
    const double shackle = w * 0.28;
    agg.line(w * 0.5 - shackle, bodyTop, w * 0.5 - shackle, h * 0.3);
    agg.line(w * 0.5 + shackle, bodyTop, w * 0.5 + shackle, h * 0.3);
    agg.arc(w * 0.5, h * 0.3, shackle, shackle, std::numbers::pi, std::numbers::pi);
    agg.noLine();
    agg.fillColor(Palette::kTint);
    agg.roundedRect(1.0, bodyTop, w - 1.0, h - 1.0, 2.0);
    agg.fillColor(Palette::kWell);
    agg.ellipse(w * 0.5, bodyTop + (h - bodyTop) * 0.4, w * 0.1, w * 0.1);
    agg.rectangle(w * 0.5 - 1.0, bodyTop + (h - bodyTop) * 0.4, w * 0.5 + 1.0, h - 4.0);
    canvas.clipAll();
}

const CImageRecipe kButtonSave("ButtonSave.png", 46, 26, 2, drawButtonSave);
const CImageRecipe kButtonClear("ButtonClear.png", 46, 26, 2, drawButtonClear);
const CImageRecipe kLock("lock.png", 20, 24, 1, drawLock);

}   // namespace

}   // namespace ImageGenerator
