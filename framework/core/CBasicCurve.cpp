// The polyline through the control points, and the Bezier evaluation the derived curves share.
#include "CBasicCurve.h"

#include <algorithm>

namespace Core::Math {

// Every change to the list ends in the virtual setDirty(), through which derived curves learn that
// data they built from the points is stale.
void CBasicCurve::addPoint(const POINT& point)
{
    mPoints.push_back(point);
    setDirty();
}

void CBasicCurve::addPoint(float x, float y)
{
    addPoint(POINT{x, y});
}

void CBasicCurve::clear()
{
    mPoints.clear();
    setDirty();
}

int CBasicCurve::getNumPoints() const
{
    return static_cast<int>(mPoints.size());
}

// Calls the virtual two-argument form, so a derived curve that overrides only that one also
// changes this result.
POINT CBasicCurve::getPointAt(const float& t)
{
    POINT point{0.0, 0.0};
    getPointAt(t, point);
    return point;
}

void CBasicCurve::getPointAt(const float& t, POINT& out)
{
    const int n = getNumPoints();
    if (n == 0) {
        out = POINT{0.0, 0.0};
        return;
    }
    // The position along the list in single precision, as the curves have always been drawn.
    const float position = t * static_cast<float>(n - 1);
    // With five points, t = 0.3 gives position 1.2, a fifth of the way from point 1 to point 2.
    // The strict comparison keeps i + 1 inside the list; a single point and NaN fail it and take
    // the last point.
    if (position < static_cast<float>(n - 1)) {
        const float clamped = std::max(position, 0.0f);
        const int i = static_cast<int>(clamped);
        const float fraction = clamped - static_cast<float>(i);
        const POINT& a = mPoints[static_cast<size_t>(i)];
        const POINT& b = mPoints[static_cast<size_t>(i + 1)];
        out.x = a.x + (b.x - a.x) * fraction;
        out.y = a.y + (b.y - a.y) * fraction;
    } else {
        out = mPoints.back();
    }
}

void evaluateBezier(const POINT* points, int count, double t, std::vector<POINT>& work, POINT& out)
{
    if (count <= 0) {
        out = POINT{0.0, 0.0};
        return;
    }
    if (static_cast<size_t>(count) > work.size()) {
        work.resize(static_cast<size_t>(count) + 10);
    }
    std::copy(points, points + count, work.begin());
    // Each pass replaces a point by the interpolation with its still unchanged right neighbour and
    // leaves one point fewer. Heights 0, 1, 0 at t = 0.5 become 0.5, 0.5 and then 0.5.
    for (int r = 0; r < count - 1; ++r) {
        for (int j = 0; j < count - r - 1; ++j) {
            work[j].x += (work[j + 1].x - work[j].x) * t;
            work[j].y += (work[j + 1].y - work[j].y) * t;
        }
    }
    out = work[0];
}

}   // namespace Core::Math
