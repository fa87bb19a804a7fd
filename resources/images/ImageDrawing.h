// Drawing pieces several recipes share: knobs, buttons, wells and LED rows.
#pragma once

#include "CImageCanvas.h"
#include "ImagePalette.h"

namespace ImageGenerator {

struct Box
{
    double left;
    double top;
    double right;
    double bottom;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (top + bottom) / 2.0; }
    Box inset(double by) const { return {left + by, top + by, right - by, bottom - by}; }
    Box moved(double dx, double dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

struct KnobStyle
{
    double radius;          // outer edge of the value arc
    double arcWidth;        // width of track and value arc
    bool bipolar = false;   // the value arc starts at 12 o'clock
    bool ticks = false;     // a ring of scale ticks inside the arc
};

// The knob's pointer sweeps 270 degrees clockwise from 7:30 (position 0) to 4:30 (position 1).
constexpr double kKnobStartDegrees = 135.0;
constexpr double kKnobSweepDegrees = 270.0;

// One knob at position 0..1 (body, pointer, track and value arc) centred at (cx, cy).
void drawKnob(CImageCanvas& canvas, double cx, double cy, double position, const KnobStyle& style);
// A filmstrip: every frame a knob centred in the frame, positions evenly from 0 to 1.
void drawKnobFilmstrip(CImageCanvas& canvas, const KnobStyle& style);
// A style scaled to a frame: the arc fills the smaller side.
KnobStyle knobStyleFor(double frameWidth, double frameHeight);

// A sunken area: dark fill, a shadow edge on top, a light edge below.
void drawWell(CImageCanvas& canvas, const Box& box, double radius, Colour fill);
// A raised button face with a label; lit shows the label (and an underline) in litColour.
void drawButtonFace(CImageCanvas& canvas, const Box& box, const char* label, double textPx, bool pressed,
                    bool lit, Colour litColour);
// A two-frame button: the off frame on top, the on frame below, the face in box of each frame.
void drawTwoStateButton(CImageCanvas& canvas, const Box& box, const char* label, double textPx,
                        Colour litColour);

// The small symbol buttons (46 x 26 frames, scaled to other sizes): the face takes presses in
// 39 x 12 at (3, 7) of the frame, from left to right (of 46).
Box smallFace(const CImageCanvas& canvas, double top, double left, double right);

// A small symbol button: a face in each frame and a symbol on it, dim on the off frame (top), lit
// on the on frame (below). symbol(agg, face, colour) draws the symbol.
template <class Symbol>
void drawSymbolButton(CImageCanvas& canvas, Colour litColour, double left, double right, Symbol symbol)
{
    for (int frame = 0; frame < 2; ++frame) {
        const double top = canvas.beginFrame(frame);
        const Box face = smallFace(canvas, top, left, right);
        const bool on = frame == 1;
        drawButtonFace(canvas, face, "", 9.0, on, on, litColour);
        symbol(canvas.agg(), face, on ? litColour : Palette::kTintDim);
    }
    canvas.clipAll();
}

// Vertical linear gradient fill of a rectangle (rounded when radius > 0), no outline.
void fillGradient(CImageCanvas& canvas, const Box& box, double radius, Colour top, Colour bottom);

}   // namespace ImageGenerator
