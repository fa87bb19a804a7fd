// Rectangle helpers.
#include "CRect.h"

#include <algorithm>

namespace Meruv {

// Moves, resizes, intersects and tests rectangles stored as four edges. The modifying methods work
// in place and return the rectangle, so calls can be chained; setSize measures from the current
// left and top, so setTopLeft has to come before it.
CRect& CRect::setTopLeft(const CPoint& point)
{
    left = point.x;
    top = point.y;
    return *this;
}

CRect& CRect::setSize(const CPoint& size)
{
    right = left + size.x;
    bottom = top + size.y;
    return *this;
}

CRect& CRect::offset(const CPoint& delta)
{
    left += delta.x;
    right += delta.x;
    top += delta.y;
    bottom += delta.y;
    return *this;
}

CRect& CRect::moveTo(const CPoint& point)
{
    return offset(CPoint(point.x - left, point.y - top));
}

bool CRect::pointInside(const CPoint& point) const
{
    return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

CRect& CRect::bound(const CRect& other)
{
    left = std::max(left, other.left);
    top = std::max(top, other.top);
    right = std::min(right, other.right);
    bottom = std::min(bottom, other.bottom);
    // Without an overlap right would end up before left: bounding 0..10 by 20..30 gives left 20
    // and right 10, which becomes 20..20.
    right = std::max(left, right);
    bottom = std::max(top, bottom);
    return *this;
}

CRect& CRect::bounce(const CRect& other)
{
    double dx = 0.0;
    if (other.left > left)
        dx = other.left - left;
    else if (right > other.right)
        dx = other.right - right;
    double dy = 0.0;
    if (other.top > top)
        dy = other.top - top;
    else if (bottom > other.bottom)
        dy = other.bottom - bottom;
    offset(CPoint(dx, dy));
    // Wider (taller) than other: the shift above may have pushed the left (top) edge out again.
    if (width() > other.width())
        offset(CPoint(other.left - left, 0.0));
    if (height() > other.height())
        offset(CPoint(0.0, other.top - top));
    return *this;
}

}   // namespace Meruv
