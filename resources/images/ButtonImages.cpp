// Two-state buttons: the off frame on top, the on (or pressed) frame below. The shell's buttons
// draw their face only where their control takes presses; the rest of the frame stays clear.
#include "ImageDrawing.h"
#include "ImagePalette.h"
#include "ImageRecipes.h"
#include "ShellLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ImageGenerator {

namespace {

// The face at a share of the frame (left, top, right, bottom as fractions), so another frame
// size keeps the proportions.
Box faceAt(const CImageCanvas& canvas, double left, double top, double right, double bottom)
{
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    return {std::round(left * w), std::round(top * h), std::round(right * w), std::round(bottom * h)};
}

// The face of a shell button covers the area where its control takes presses.
Box faceOver(const CImageCanvas& canvas, const ShellLayout::Box& button, const ShellLayout::Box& pressArea)
{
    return faceAt(
        canvas, (pressArea.left - button.left) / button.width, (pressArea.top - button.top) / button.height,
        (pressArea.right() - button.left) / button.width, (pressArea.bottom() - button.top) / button.height);
}

void drawBypassButton(CImageCanvas& canvas)
{
    drawTwoStateButton(canvas, faceOver(canvas, ShellLayout::kBypassButton, ShellLayout::kBypassPressArea),
                       "BYPASS", 10.0, Palette::kBypassRed);
}

void drawLimiterButton(CImageCanvas& canvas)
{
    drawTwoStateButton(canvas, faceOver(canvas, ShellLayout::kLimiterButton, ShellLayout::kLimiterPressArea),
                       "LIMIT", 10.0, Palette::kAmber);
}

// The system page's two buttons overlap by 26 pixels; their faces sit side by side.
void drawUpdateButton(CImageCanvas& canvas)
{
    drawTwoStateButton(canvas, faceAt(canvas, 15.0 / 90, 12.0 / 49, 75.0 / 90, 36.0 / 49), "Update", 10.0,
                       Palette::kAmber);
}

void drawSupportButton(CImageCanvas& canvas)
{
    drawTwoStateButton(canvas, faceAt(canvas, 21.0 / 90, 12.0 / 49, 81.0 / 90, 36.0 / 49), "Support", 10.0,
                       Palette::kAmber);
}

// A round power button with an LED: dark when off, amber when on.
void drawOnOffButton(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    const double radius = std::min(w, h) * 0.3;
    for (int frame = 0; frame < 2; ++frame) {
        const double top = canvas.beginFrame(frame);
        const double cx = w / 2.0;
        const double cy = top + h / 2.0;
        agg.fillLinearGradient(cx, cy - radius, cx, cy + radius, Palette::kButtonPressed,
                               Palette::kButtonFaceDark, 1.0);
        agg.lineColor(Palette::kEdgeDark);
        agg.lineWidth(1.0);
        agg.ellipse(cx, cy, radius, radius);
        const Colour led = frame == 1 ? Palette::kAmber : Palette::kLedOff;
        if (frame == 1) {
            agg.noLine();
            agg.fillColor(Palette::kAmberDim);
            agg.ellipse(cx, cy, radius * 0.62, radius * 0.62);
        }
        agg.fillColor(led);
        agg.noLine();
        agg.ellipse(cx, cy, radius * 0.36, radius * 0.36);
    }
    canvas.clipAll();
}

// A small horizontal slide switch: the handle left when off, right (and lit) when on.
void drawHorizDip(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    const double slotHeight = std::max(6.0, h * 0.45);
    for (int frame = 0; frame < 2; ++frame) {
        const double top = canvas.beginFrame(frame);
        const Box slot{1.0, top + (h - slotHeight) / 2.0, w - 1.0, top + (h + slotHeight) / 2.0};
        drawWell(canvas, slot, 2.0, Palette::kWell);
        const double handleWidth = std::floor((slot.width() - 2.0) / 2.0);
        const double left = frame == 0 ? slot.left + 1.0 : slot.right - 1.0 - handleWidth;
        fillGradient(canvas, {left, slot.top + 1.0, left + handleWidth, slot.bottom - 1.0}, 1.5,
                     frame == 1 ? Palette::kAmber : Palette::kKnobLight,
                     frame == 1 ? Colour(190, 140, 30, 255) : Palette::kKnobDark);
        agg.noLine();
    }
    canvas.clipAll();
}

// The system-page button: a gear, amber while the page is shown.
void drawGearWheel(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    const double outer = std::min(w, h) * 0.3;
    const double inner = outer * 0.74;
    constexpr int kTeeth = 8;
    for (int frame = 0; frame < 2; ++frame) {
        const double top = canvas.beginFrame(frame);
        const double cx = w / 2.0;
        const double cy = top + h / 2.0;
        agg.resetPath();
        for (int step = 0; step < kTeeth * 4; ++step) {
            // Each tooth: rise, top, fall, gap, a quarter of the tooth's angle each.
            const double angle = 2.0 * std::numbers::pi * step / (kTeeth * 4);
            const double radius = (step % 4 == 1 || step % 4 == 2) ? outer : inner;
            const double x = cx + radius * std::cos(angle);
            const double y = cy + radius * std::sin(angle);
            if (step == 0) {
                agg.moveTo(x, y);
            } else {
                agg.lineTo(x, y);
            }
        }
        agg.closePolygon();
        agg.fillColor(frame == 1 ? Palette::kAmber : Palette::kTint);
        agg.lineColor(Palette::kEdgeDark);
        agg.lineWidth(1.0);
        agg.drawPath(wuRzAGG::FillAndStroke);
        agg.fillColor(Palette::kBar);
        agg.ellipse(cx, cy, inner * 0.42, inner * 0.42);
    }
    canvas.clipAll();
}

enum class Direction
{
    kLeft,
    kRight,
    kDown
};

// The preset strip's small buttons: a face with a triangle.
void drawArrowButton(CImageCanvas& canvas, Direction direction)
{
    wuRzAGG& agg = canvas.agg();
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    for (int frame = 0; frame < 2; ++frame) {
        const double top = canvas.beginFrame(frame);
        drawButtonFace(canvas, {0.0, top, w, top + h}, nullptr, 0.0, frame == 1, false, Palette::kAmber);
        const double cx = w / 2.0;
        const double cy = top + h / 2.0 + (frame == 1 ? 0.5 : 0.0);
        const double size = std::min(w, h) * 0.22;
        agg.resetPath();
        switch (direction) {
        case Direction::kLeft:
            agg.moveTo(cx - size, cy);
            agg.lineTo(cx + size * 0.8, cy - size * 1.1);
            agg.lineTo(cx + size * 0.8, cy + size * 1.1);
            break;
        case Direction::kRight:
            agg.moveTo(cx + size, cy);
            agg.lineTo(cx - size * 0.8, cy - size * 1.1);
            agg.lineTo(cx - size * 0.8, cy + size * 1.1);
            break;
        case Direction::kDown:
            agg.moveTo(cx, cy + size);
            agg.lineTo(cx - size * 1.1, cy - size * 0.8);
            agg.lineTo(cx + size * 1.1, cy - size * 0.8);
            break;
        }
        agg.closePolygon();
        agg.fillColor(frame == 1 ? Palette::kAmber : Palette::kTint);
        agg.noLine();
        agg.drawPath(wuRzAGG::FillOnly);
    }
    canvas.clipAll();
}

void drawArrowLeft(CImageCanvas& canvas)
{
    drawArrowButton(canvas, Direction::kLeft);
}

void drawArrowRight(CImageCanvas& canvas)
{
    drawArrowButton(canvas, Direction::kRight);
}

void drawArrowDown(CImageCanvas& canvas)
{
    drawArrowButton(canvas, Direction::kDown);
}

const CImageRecipe kBypassButton("BypassButton.png", 107, 49, 2, drawBypassButton);
const CImageRecipe kLimiterButton("LimiterButton.png", 107, 49, 2, drawLimiterButton);
const CImageRecipe kUpdateButton("ButtonUpdateCheck.png", 90, 49, 2, drawUpdateButton);
const CImageRecipe kSupportButton("ButtonSupport.png", 90, 49, 2, drawSupportButton);
const CImageRecipe kOnOffButton("OnOff_Button.png", 32, 29, 2, drawOnOffButton);
const CImageRecipe kHorizDip("HorizDip.png", 16, 22, 2, drawHorizDip);
const CImageRecipe kGearWheel("Zahnrad.png", 41, 42, 2, drawGearWheel);
// Three buttons in the 38 pixels right of the preset name: 12 + 1 + 12 - 1 + 12.
const CImageRecipe kArrowLeft("ArrowLeftBig.png", 12, 13, 2, drawArrowLeft);
const CImageRecipe kArrowRight("ArrowRightBig.png", 12, 13, 2, drawArrowRight);
const CImageRecipe kArrowDown("ArrowDownBig.png", 12, 13, 2, drawArrowDown);

}   // namespace

}   // namespace ImageGenerator
