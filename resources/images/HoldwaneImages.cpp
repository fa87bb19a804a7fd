// The Holdwane editor's own images: the round freeze button, the wide reset button with its flash
// frame, and the amber segment digits of the time display.
#include "ImageDrawing.h"
#include "ImagePalette.h"
#include "ImageRecipes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ImageGenerator {

namespace {

const Colour kAmberDark{190, 130, 25, 255};
const Colour kAmberLight{255, 226, 130, 255};
const Colour kLabelDark{34, 37, 59, 255};

// The freeze button: a round face in a sunken ring, blue-grey with a pale label when off, lit
// amber with a dark label and a glow when on.
void drawStopButton(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    const double outer = std::min(w, h) / 2.0 - 3.0;
    const double face = outer - std::max(4.0, outer * 0.14);
    for (int frame = 0; frame < 2; ++frame) {
        const bool on = frame == 1;
        const double top = canvas.beginFrame(frame);
        const double cx = w / 2.0;
        const double cy = top + h / 2.0;

        // The sunken ring around the face, with a light lower edge.
        agg.noLine();
        agg.fillColor(Palette::kEdgeLight.r, Palette::kEdgeLight.g, Palette::kEdgeLight.b, 60);
        agg.ellipse(cx, cy + 1.0, outer, outer);
        agg.fillColor(Palette::kEdgeDark);
        agg.ellipse(cx, cy, outer, outer);
        agg.fillColor(Palette::kWell);
        agg.ellipse(cx, cy, outer - 1.5, outer - 1.5);
        if (on) {
            // The glow of the lit face fills the ring.
            for (int ring = 0; ring < 4; ++ring) {
                agg.fillColor(Palette::kAmber.r, Palette::kAmber.g, Palette::kAmber.b, 26 + 14 * ring);
                const double r = outer - 1.5 - ring * (outer - face) / 4.0;
                agg.ellipse(cx, cy, r, r);
            }
        }

        // The face, lit from above.
        agg.fillLinearGradient(cx, cy - face, cx, cy + face, on ? kAmberLight : Palette::kKnobLight,
                               on ? kAmberDark : Palette::kButtonFaceDark, 1.0);
        agg.lineColor(Palette::kEdgeDark);
        agg.lineWidth(1.5);
        agg.ellipse(cx, cy, face, face);
        agg.noFill();
        agg.lineColor(on ? Colour(255, 255, 255, 90) : Colour(255, 255, 255, 30));
        agg.lineWidth(1.0);
        agg.arc(cx, cy, face - 2.5, face - 2.5, 200.0 * std::numbers::pi / 180.0,
                140.0 * std::numbers::pi / 180.0);

        // Two bars (the hold sign) above the label.
        const double barHeight = face * 0.36;
        const double barWidth = face * 0.13;
        const double barTop = cy - face * 0.48;
        agg.noLine();
        agg.fillColor(on ? kLabelDark : Palette::kTint);
        for (const double side : {-1.0, 1.0}) {
            const double left = cx + side * face * 0.13 - barWidth / 2.0;
            agg.roundedRect(left, barTop, left + barWidth, barTop + barHeight, 1.0);
        }
        canvas.text("FREEZE", cx, cy + face * 0.32, std::max(8.0, face * 0.27),
                    on ? kLabelDark : Palette::kTint, true);
    }
    canvas.clipAll();
}

// The reset button: a wide pill with "RESET"; off, pressed (lit label) and the flash the sequencer
// shows over it (the whole face lit amber).
void drawResetButton(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    const double w = canvas.frameWidth();
    const double h = canvas.frameHeight();
    // The face sits in the upper part of the frame, clear of its top rows (the time display above
    // ends there) and of its lower third, which the editor's readout line below shares.
    const double faceHeight = std::round(h * 0.45);
    const double faceTop = std::round(h * 0.15);
    const double radius = faceHeight / 2.0;
    for (int frame = 0; frame < 3; ++frame) {
        const double top = canvas.beginFrame(frame);
        const Box face{std::round(w * 0.09), top + faceTop, w - std::round(w * 0.09),
                       top + faceTop + faceHeight};
        if (frame == 2) {
            // The flash: a glow around a lit face.
            agg.noLine();
            for (int ring = 2; ring >= 1; --ring) {
                agg.fillColor(Palette::kAmber.r, Palette::kAmber.g, Palette::kAmber.b, 70 - 18 * ring);
                agg.roundedRect(face.left - ring, face.top - ring, face.right + ring, face.bottom + ring,
                                radius + ring);
            }
            fillGradient(canvas, face, radius, kAmberLight, kAmberDark);
            canvas.text("RESET", face.centreX(), face.centreY(), 12.0, kLabelDark, true);
            continue;
        }
        const bool pressed = frame == 1;
        drawWell(canvas, face.inset(-1.5), radius + 1.5, Palette::kWell);
        fillGradient(canvas, face, radius, pressed ? Palette::kButtonFaceDark : Palette::kKnobLight,
                     pressed ? Palette::kButtonPressed : Palette::kButtonFaceDark);
        agg.noFill();
        agg.lineColor(pressed ? Colour(Palette::kAmber.r, Palette::kAmber.g, Palette::kAmber.b, 140)
                              : Colour(Palette::kEdgeDark));
        agg.lineWidth(1.0);
        agg.roundedRect(face.left + 0.5, face.top + 0.5, face.right - 0.5, face.bottom - 0.5, radius - 0.5);
        canvas.text("RESET", face.centreX(), face.centreY() + (pressed ? 0.5 : 0.0), 12.0,
                    pressed ? Palette::kAmber : Palette::kTint, true);
    }
    canvas.clipAll();
}

// Seven segments: a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle.
enum Segment
{
    kA = 1 << 0,
    kB = 1 << 1,
    kC = 1 << 2,
    kD = 1 << 3,
    kE = 1 << 4,
    kF = 1 << 5,
    kG = 1 << 6
};
constexpr int kDigitSegments[10] = {
    kA | kB | kC | kD | kE | kF,        // 0
    kB | kC,                            // 1
    kA | kB | kG | kE | kD,             // 2
    kA | kB | kG | kC | kD,             // 3
    kF | kG | kB | kC,                  // 4
    kA | kF | kG | kC | kD,             // 5
    kA | kF | kG | kE | kC | kD,        // 6
    kA | kB | kC,                       // 7
    kA | kB | kC | kD | kE | kF | kG,   // 8
    kA | kB | kC | kD | kF | kG,        // 9
};

// One segment as a bevelled bar from (x1, y1) to (x2, y2), horizontal or vertical.
void drawSegmentBar(wuRzAGG& agg, double x1, double y1, double x2, double y2, double thickness)
{
    const double half = thickness / 2.0;
    agg.resetPath();
    if (y1 == y2) {
        agg.moveTo(x1, y1);
        agg.lineTo(x1 + half, y1 - half);
        agg.lineTo(x2 - half, y1 - half);
        agg.lineTo(x2, y1);
        agg.lineTo(x2 - half, y1 + half);
        agg.lineTo(x1 + half, y1 + half);
    } else {
        agg.moveTo(x1, y1);
        agg.lineTo(x1 + half, y1 + half);
        agg.lineTo(x1 + half, y2 - half);
        agg.lineTo(x1, y2);
        agg.lineTo(x1 - half, y2 - half);
        agg.lineTo(x1 - half, y1 + half);
    }
    agg.closePolygon();
    agg.drawPath(wuRzAGG::FillOnly);
}

// The segments of one glyph in the cell at left: lit ones amber, the others as a faint ghost.
void drawSegmentGlyph(CImageCanvas& canvas, double left, double cellWidth, double cellHeight, int lit)
{
    wuRzAGG& agg = canvas.agg();
    const double thickness = std::max(1.6, cellHeight * 0.095);
    const double gap = 0.5;
    const double x1 = left + cellWidth * 0.2;
    const double x2 = left + cellWidth * 0.8;
    const double y1 = cellHeight * 0.12;
    const double y3 = cellHeight * 0.88;
    const double y2 = (y1 + y3) / 2.0;
    struct Bar
    {
        int segment;
        double ax, ay, bx, by;
    };
    const Bar bars[] = {
        {kA, x1 + gap, y1, x2 - gap, y1}, {kB, x2, y1 + gap, x2, y2 - gap}, {kC, x2, y2 + gap, x2, y3 - gap},
        {kD, x1 + gap, y3, x2 - gap, y3}, {kE, x1, y2 + gap, x1, y3 - gap}, {kF, x1, y1 + gap, x1, y2 - gap},
        {kG, x1 + gap, y2, x2 - gap, y2},
    };
    agg.noLine();
    for (const Bar& bar : bars) {
        if (lit & bar.segment) {
            agg.fillColor(Palette::kAmber);
        } else {
            agg.fillColor(Palette::kAmber.r, Palette::kAmber.g, Palette::kAmber.b, 22);
        }
        drawSegmentBar(agg, bar.ax, bar.ay, bar.bx, bar.by, thickness);
    }
}

// Twelve cells side by side: the digits 0 to 9, a minus (the leading glyph) and a colon whose
// outer 4 pixels on each side stay clear, as the time display overlaps it with its neighbours.
void drawSegmentFont(CImageCanvas& canvas)
{
    wuRzAGG& agg = canvas.agg();
    const double cell = canvas.frameWidth() / 12.0;
    const double height = canvas.frameHeight();
    for (int digit = 0; digit < 10; ++digit) {
        drawSegmentGlyph(canvas, digit * cell, cell, height, kDigitSegments[digit]);
    }
    drawSegmentGlyph(canvas, 10 * cell, cell, height, kG);
    const double dot = std::max(1.2, height * 0.07);
    const double cx = 11 * cell + cell / 2.0;
    agg.noLine();
    agg.fillColor(Palette::kAmber);
    agg.ellipse(cx, height * 0.34, dot, dot);
    agg.ellipse(cx, height * 0.68, dot, dot);
}

const CImageRecipe kStopButton("StopButton.png", 110, 110, 2, drawStopButton);
const CImageRecipe kResetButton("ButtonReset.png", 110, 49, 3, drawResetButton);
const CImageRecipe kSegmentFont("SegmentFont.png", 180, 24, 1, drawSegmentFont);

}   // namespace

}   // namespace ImageGenerator
