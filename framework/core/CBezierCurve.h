// The Bezier curve whose control points are the curve's points.
#pragma once

#include "CBasicCurve.h"

namespace Core::Math {

// Each evaluation costs count^2 / 2 interpolations, so callers evaluate a few points and fill in
// between. The work array is kept between evaluations and only grows.
class CBezierCurve : public CBasicCurve
{
public:
    using CBasicCurve::getPointAt;

    // The Bezier point at t (the first point for one point, (0, 0) for none); clears the dirty flag.
    void getPointAt(const float& t, POINT& out) override;
    void setDirty() override { mDirty = true; }
    bool isDirty() const { return mDirty; }

private:
    std::vector<POINT> mWork;
    bool mDirty = false;
};

}   // namespace Core::Math
