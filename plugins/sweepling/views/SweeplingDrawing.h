// What the Sweepling's drawn controls share: half-pixel snapping, the readout line, the power
// symbol of the matrix page and the colour of text on a lit control.
#pragma once

#include "CColor.h"
#include "CRect.h"

namespace Meruv {
class CDrawContext;
class CView;
}   // namespace Meruv

namespace Tarsis {
class ParameterProperty;
}

namespace Sweepling {

// Text on a lit (pressed or switched on) control.
inline constexpr Meruv::CColor kPressedTextColor = {34, 37, 59, 255};
inline constexpr float kCornerRadius = 2.0f;

// The rectangle inset by d with its edges on pixel centres: left and top rounded down + 0.5,
// right and bottom rounded down - 0.5.
Meruv::CRect snapRect(const Meruv::CRect& rect, double inset = 0.0);

// The normalised position of the whole plain value the parameter's normalised value rounds to
// (its integer part), on the parameter's curve: what a stepped display shows. The value itself
// when the range is empty.
float steppedPosition(Tarsis::ParameterProperty* parameter, float normalised);

// True inside the rectangle, all four edges included.
bool containsWithBorders(const Meruv::CRect& rect, const Meruv::CPoint& point);

// The frame's readout line, for a view in a frame; nothing otherwise. Main thread.
void showReadout(Meruv::CView* view, const char* text);
// The parameter's long name, value and unit in the readout line.
void showParameterReadout(Meruv::CView* view, Tarsis::ParameterProperty* parameter);
// The frame's mouse cursor, for a view in a frame.
void setViewCursor(Meruv::CView* view, int cursor);

// The power symbol: a circle open by 60 degrees at the top and a stroke from the centre up.
void drawOnOffSwitch(const Meruv::CRect& rect, Meruv::CDrawContext* context, const Meruv::CColor& colour);

}   // namespace Sweepling
