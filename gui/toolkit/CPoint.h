// A position in the toolkit's coordinates.
#pragma once

namespace Meruv {

struct CRect;

// x grows to the right, y downwards. A plain value.
struct CPoint
{
    double x = 0.0;
    double y = 0.0;

    constexpr CPoint() = default;
    constexpr CPoint(double px, double py) : x(px), y(py) {}

    bool operator==(const CPoint&) const = default;

    CPoint& offset(double dx, double dy)
    {
        x += dx;
        y += dy;
        return *this;
    }
    // Moves the point into the rectangle, edges included (defined with CRect).
    CPoint& clip(const CRect& rect);
    CPoint& operator+=(const CPoint& other) { return offset(other.x, other.y); }
    CPoint& operator-=(const CPoint& other) { return offset(-other.x, -other.y); }
    CPoint operator+(const CPoint& other) const { return CPoint(x + other.x, y + other.y); }
    CPoint operator-(const CPoint& other) const { return CPoint(x - other.x, y - other.y); }
};

}   // namespace Meruv
