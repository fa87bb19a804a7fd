// Rectangles as the Holdwane views lay them out and stroke them.
#pragma once

#include "CRect.h"

#include <cmath>

namespace Holdwane {

// A rectangle from its top-left corner and its size.
inline Meruv::CRect rectAt(double left, double top, double width, double height)
{
    return Meruv::CRect(left, top, left + width, top + height);
}

// Edges on pixel centres, so that thin lines stroke crisp: left and top at floor + 0.5, right and
// bottom at floor - 0.5.
inline Meruv::CRect snapped(const Meruv::CRect& r)
{
    return Meruv::CRect(std::floor(r.left) + 0.5, std::floor(r.top) + 0.5, std::floor(r.right) - 0.5,
                        std::floor(r.bottom) - 0.5);
}

}   // namespace Holdwane
