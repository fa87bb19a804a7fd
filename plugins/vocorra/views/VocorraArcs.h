// The arc drawing of the Vocorra's drawn knobs.
#pragma once

#include "CRect.h"

namespace Meruv {
class CDrawContext;
}

namespace Vocorra {

// A background arc from 125 degrees over 290 in the dim display colour, and over it the value arc
// in the bright one: unipolar from 125 degrees over 290 x value, bipolar from the top over
// (2 x value - 1) x 145 degrees (a degree-wide mark at the top in the middle). value is 0..1.
void drawValueArcs(Meruv::CDrawContext* context, const Meruv::CRect& arc, float value, bool bipolar,
                   double backgroundWidth, double valueWidth);

}   // namespace Vocorra
