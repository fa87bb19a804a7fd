// The hit test of round controls.
#pragma once

#include "CPoint.h"
#include "CRect.h"

namespace Meruv {

// True when the point lies within half the rectangle's width of its centre (both centre
// coordinates cut to whole numbers); the height does not enter. Any thread.
bool hitCircular(CPoint point, CRect rect);

}   // namespace Meruv
