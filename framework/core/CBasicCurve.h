// A curve through an ordered list of 2D points: the polyline, and the base of the Bezier curves.
#pragma once

#include <vector>

namespace Core::Math {

struct POINT
{
    double x;
    double y;
};

// The control points keep their insertion order; the curve is evaluated at a parameter t in 0 .. 1
// that spreads the points evenly (the first at 0, the last at 1). Points normally lie in the unit
// square, but nothing here requires it.
//
// Threads: one thread at a time (the owner's). Adding points may allocate; evaluating never does
// once the work arrays of the derived curves have grown to the point count.
class CBasicCurve
{
public:
    CBasicCurve() = default;
    virtual ~CBasicCurve() = default;

    virtual void addPoint(const POINT& point);   // appends, then setDirty()
    virtual void addPoint(float x, float y);
    virtual void clear();   // removes every point, then setDirty()
    virtual int getNumPoints() const;
    virtual POINT getPointAt(const float& t);
    // The polyline through the points; (0, 0) without points. A t below 0 gives the first point, a
    // t of 1 or more (or NaN) the last.
    virtual void getPointAt(const float& t, POINT& out);
    virtual void setDirty() {}

protected:
    const std::vector<POINT>& getPoints() const { return mPoints; }

private:
    std::vector<POINT> mPoints;
};

// De Casteljau's scheme on the points, in work, which grows to count + 10 when it is too small.
void evaluateBezier(const POINT* points, int count, double t, std::vector<POINT>& work, POINT& out);

}   // namespace Core::Math
