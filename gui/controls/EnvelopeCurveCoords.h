// Points along a curved envelope segment, for drawing it and for hitting it with the mouse.
#pragma once

#include "CPoint.h"

namespace Meruv {

// From the segment's start a to its end b with curve c at fraction t (0..1): x moves linearly,
// y follows the curve's shape s(t, c), computed in single precision. Any thread, no state.
using CurveCoordFunc = CPoint (*)(const CPoint& a, const CPoint& b, float c, float t);
using CurveShapeFunc = float (*)(float x, float c);

// The rational bend the envelope plays (get_Exp_ASC); c = 0 is a straight line.
CPoint getCurveCoord(const CPoint& a, const CPoint& b, float c, float t);
// The power bend (get_Exp_ASC_pow): t^(c + 1) for c > 0, 1 - (1 - t)^(1 - c) for c < 0.
CPoint getCurveCoord_POW(const CPoint& a, const CPoint& b, float c, float t);
// The blend with a cubic (get_Exp_ASC_Static_pow3).
CPoint getCurveCoord_static_POW(const CPoint& a, const CPoint& b, float c, float t);

}   // namespace Meruv
