// A rectangle in the toolkit's coordinates.
#pragma once

#include "CPoint.h"

namespace Meruv {

// Left, top, right, bottom. The right and bottom edges lie outside the rectangle. No helper
// normalises: a rectangle with right < left stays as it is. A plain value.
struct CRect
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    constexpr CRect() = default;
    constexpr CRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    // A rectangle at origin with the size read from size (x as width, y as height).
    constexpr CRect(const CPoint& origin, const CPoint& size)
        : left(origin.x), top(origin.y), right(origin.x + size.x), bottom(origin.y + size.y)
    {}

    bool operator==(const CRect&) const = default;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    double getWidth() const { return width(); }
    double getHeight() const { return height(); }

    CPoint getTopLeft() const { return CPoint(left, top); }
    CPoint getTopRight() const { return CPoint(right, top); }
    CPoint getBottomLeft() const { return CPoint(left, bottom); }
    // Moves the top-left corner only, so the size changes.
    CRect& setTopLeft(const CPoint& point);
    // Right and bottom from the point read as width and height.
    CRect& setSize(const CPoint& size);
    CRect& offset(const CPoint& delta);
    CRect& offset(double dx, double dy) { return offset(CPoint(dx, dy)); }
    // Places the top-left corner at the point, keeping the size.
    CRect& moveTo(const CPoint& point);

    // True for left <= x < right and top <= y < bottom.
    bool pointInside(const CPoint& point) const;
    bool isEmpty() const { return left >= right || bottom <= top; }
    CPoint center() const { return CPoint(left + width() / 2.0, top + height() / 2.0); }

    // Intersection in place. An empty one collapses to zero width or height at its left or top edge.
    CRect& bound(const CRect& other);
    // Shifts the rectangle, keeping its size, to lie inside other; one wider or taller than other
    // is aligned with other's left or top edge.
    CRect& bounce(const CRect& other);
};

inline CPoint& CPoint::clip(const CRect& rect)
{
    x = x < rect.left ? rect.left : (x > rect.right ? rect.right : x);
    y = y < rect.top ? rect.top : (y > rect.bottom ? rect.bottom : y);
    return *this;
}

}   // namespace Meruv
