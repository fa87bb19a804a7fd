// Shared drawing pieces: knobs, button faces, wells and gradients.
#include "ImageDrawing.h"

#include "ImagePalette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ImageGenerator {

namespace {

// Builds knobs, wells and button faces from a few fills and strokes on the canvas's renderer. The
// filmstrip and two-state functions loop over frames: beginFrame sets the clip and gives the
// frame's top edge, a single-piece function draws there, and clipAll lifts the clip at the end.
// Fill, line colour and line width persist in the shared renderer between calls, so the pieces set
// what they need before each shape, and later shapes cover earlier ones.
double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

void strokeArc(wuRzAGG& agg, double cx, double cy, double radius, double startDegrees, double sweepDegrees,
               double width, Colour colour)
{
    // A knob at position 0, or a bipolar one at 0.5, has a value arc without length. Returning
    // here also leaves the renderer's line settings untouched.
    if (std::fabs(sweepDegrees) < 0.01) {
        return;
    }
    agg.noFill();
    agg.lineColor(colour);
    agg.lineWidth(width);
    agg.arc(cx, cy, radius, radius, radians(startDegrees), radians(sweepDegrees));
}

}   // namespace

KnobStyle knobStyleFor(double frameWidth, double frameHeight)
{
    const double side = std::min(frameWidth, frameHeight);
    KnobStyle style;
    style.arcWidth = std::max(1.5, side * 0.075);
    // The radius is the centre line of the stroke, so half the arc width comes off as well as a
    // margin. A side of 100 gives width 7.5 and radius 50 - 3.75 - 2 = 44.25, which puts the outer
    // edge at 48.
    style.radius = side / 2.0 - style.arcWidth / 2.0 - std::max(0.5, side * 0.02);
    style.ticks = side >= 80.0;
    return style;
}

void drawKnob(CImageCanvas& canvas, double cx, double cy, double position, const KnobStyle& style)
{
    wuRzAGG& agg = canvas.agg();
    // Image y grows downwards, so angles grow clockwise: position 0 is 135 degrees, 0.5 is 270
    // (straight up) and 1 is 405.
    const double valueDegrees = kKnobStartDegrees + kKnobSweepDegrees * position;

    // Track, then the value: from the start, or from 12 o'clock for a knob centred on unity.
    strokeArc(agg, cx, cy, style.radius, kKnobStartDegrees, kKnobSweepDegrees, style.arcWidth,
              Palette::kTintFaint);
    if (style.bipolar) {
        // The sweep is negative below the middle: position 0.25 is 202.5 degrees, so the arc runs
        // 67.5 degrees back from the top.
        strokeArc(agg, cx, cy, style.radius, 270.0, valueDegrees - 270.0, style.arcWidth, Palette::kAmber);
    } else {
        strokeArc(agg, cx, cy, style.radius, kKnobStartDegrees, valueDegrees - kKnobStartDegrees,
                  style.arcWidth, Palette::kAmber);
    }

    const double gap = std::max(1.0, style.radius * 0.1);
    // The body stops one gap short of the arc's inner edge; the ticks must fit in that gap.
    const double body = style.radius - style.arcWidth / 2.0 - gap;
    if (style.ticks) {
        agg.lineColor(Palette::kTintDim);
        agg.lineWidth(1.0);
        // Eleven ticks make ten steps of 27 degrees, with one at each end of the sweep.
        for (int tick = 0; tick <= 10; ++tick) {
            const double angle = radians(kKnobStartDegrees + kKnobSweepDegrees * tick / 10.0);
            const double inner = body + gap * 0.25;
            const double outer = body + gap * 0.8;
            agg.line(cx + inner * std::cos(angle), cy + inner * std::sin(angle), cx + outer * std::cos(angle),
                     cy + outer * std::sin(angle));
        }
    }

    // Body: lit from above, with a dark rim.
    agg.fillLinearGradient(cx, cy - body, cx, cy + body, Palette::kKnobLight, Palette::kKnobDark, 1.0);
    agg.lineColor(Palette::kEdgeDark);
    agg.lineWidth(std::max(1.0, body * 0.06));
    agg.ellipse(cx, cy, body, body);
    agg.noFill();
    agg.lineColor(Colour(255, 255, 255, 28));
    agg.lineWidth(1.0);
    // From 200 to 340 degrees, the highlight is centred on the top, matching the gradient's light
    // side.
    agg.arc(cx, cy, body - 1.5, body - 1.5, radians(200.0), radians(140.0));

    // Pointer.
    const double angle = radians(valueDegrees);
    agg.lineColor(Palette::kPointer);
    agg.lineWidth(std::max(1.2, body * 0.14));
    agg.line(cx + body * 0.3 * std::cos(angle), cy + body * 0.3 * std::sin(angle),
             cx + body * 0.88 * std::cos(angle), cy + body * 0.88 * std::sin(angle));
}

void drawKnobFilmstrip(CImageCanvas& canvas, const KnobStyle& style)
{
    const int frames = canvas.frameCount();
    for (int frame = 0; frame < frames; ++frame) {
        const double top = canvas.beginFrame(frame);
        // Dividing by frames - 1 makes the last frame exactly 1, so 101 frames step by 0.01. A
        // single frame would divide by zero and stays at 0.
        const double position = frames > 1 ? double(frame) / double(frames - 1) : 0.0;
        drawKnob(canvas, canvas.frameWidth() / 2.0, top + canvas.frameHeight() / 2.0, position, style);
    }
    canvas.clipAll();
}

void fillGradient(CImageCanvas& canvas, const Box& box, double radius, Colour top, Colour bottom)
{
    wuRzAGG& agg = canvas.agg();
    agg.fillLinearGradient(box.left, box.top, box.left, box.bottom, top, bottom, 1.0);
    agg.noLine();
    if (radius > 0.0) {
        agg.roundedRect(box.left, box.top, box.right, box.bottom, radius);
    } else {
        agg.rectangle(box.left, box.top, box.right, box.bottom);
    }
}

void drawWell(CImageCanvas& canvas, const Box& box, double radius, Colour fill)
{
    wuRzAGG& agg = canvas.agg();
    agg.noLine();
    agg.fillColor(Palette::kEdgeLight.r, Palette::kEdgeLight.g, Palette::kEdgeLight.b, 70);
    // Only the extra pixel at the bottom stays visible once the dark shape covers the rest, which
    // forms the light lower edge.
    agg.roundedRect(box.left, box.top, box.right, box.bottom + 1.0, radius);
    agg.fillColor(Palette::kEdgeDark);
    agg.roundedRect(box.left, box.top, box.right, box.bottom, radius);
    agg.fillColor(fill);
    agg.roundedRect(box.left + 1.0, box.top + 1.0, box.right - 1.0, box.bottom - 0.5,
                    std::max(0.0, radius - 1.0));
}

void drawButtonFace(CImageCanvas& canvas, const Box& box, const char* label, double textPx, bool pressed,
                    bool lit, Colour litColour)
{
    wuRzAGG& agg = canvas.agg();
    const double radius = std::min(4.0, box.height() / 3.0);
    // Pressing swaps the two gradient colours, so the face looks pushed in.
    fillGradient(canvas, box, radius, pressed ? Palette::kButtonFaceDark : Palette::kButtonPressed,
                 pressed ? Palette::kButtonPressed : Palette::kButtonFaceDark);
    // fillGradient leaves its gradient set and the line off; the outline needs the reverse.
    agg.noFill();
    agg.lineColor(Palette::kEdgeDark);
    agg.lineWidth(1.0);
    agg.roundedRect(box.left + 0.5, box.top + 0.5, box.right - 0.5, box.bottom - 0.5, radius);
    if (lit) {
        agg.lineColor(Colour(litColour.r, litColour.g, litColour.b, 110));
        agg.roundedRect(box.left + 1.5, box.top + 1.5, box.right - 1.5, box.bottom - 1.5, radius - 1.0);
    }
    // A null or empty label draws no text; drawSymbolButton passes an empty one and puts its
    // symbol there instead.
    if (label && *label) {
        const Colour colour = lit ? litColour : Palette::kTint;
        canvas.text(label, box.centreX(), box.centreY() + (pressed ? 0.5 : 0.0), textPx, colour, true);
    }
}

void drawTwoStateButton(CImageCanvas& canvas, const Box& box, const char* label, double textPx,
                        Colour litColour)
{
    for (int frame = 0; frame < 2; ++frame) {
        const double top = canvas.beginFrame(frame);
        // The box is relative to one frame, so it is shifted by that frame's top edge before
        // drawing.
        drawButtonFace(canvas, box.moved(0.0, top), label, textPx, frame == 1, frame == 1, litColour);
    }
    canvas.clipAll();
}

Box smallFace(const CImageCanvas& canvas, double top, double left, double right)
{
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    // Edges are rounded to whole pixels before top is added, so both frames get the same face. A
    // 92 x 52 frame puts it 14 to 38 below top.
    return {std::round(left / 46.0 * w), top + std::round(7.0 / 26.0 * h), std::round(right / 46.0 * w),
            top + std::round(19.0 / 26.0 * h)};
}

}   // namespace ImageGenerator
