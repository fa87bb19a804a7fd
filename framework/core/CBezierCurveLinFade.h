// A curve whose smoothness is one fade position: from the polyline through a corner-smoothing
// Bezier to the Bezier of all control points.
#pragma once

#include "CBezierCurve.h"

namespace Core::Math {

// The fade position F is the square root of the smooth amount s handed to setFadePos. The curve is
// - for F <= 0.1: the polyline blended towards the sub-point Bezier by 10 F;
// - for 0.1 < F < 0.5: the sub-point Bezier, the Bezier of a list that flanks every control point
//   with five points on each neighbouring segment, crowded towards it, so that it follows the
//   polyline and rounds its corners the more, the larger F is;
// - for F >= 0.5: the sub-point Bezier blended towards the Bezier of the control points by
//   ((F - 0.5) x 2)^2, which s = 1 reaches.
// The curve moves continuously with F at both borders. Set F before adding the points: setFadePos
// does not mark the sub-point list for rebuilding, adding a point does.
class CBezierCurveLinFade : public CBezierCurve
{
public:
    using CBasicCurve::getPointAt;

    void getPointAt(const float& t, POINT& out) override;
    void setDirty() override;
    // The Bezier of the sub-point list at t, rebuilding the list first when points were added.
    virtual void getPointAt_SubPoint(const float& t, POINT& out);

    // F = sqrt(s); an amount below 0 (or NaN) gives 0.
    void setFadePos(float smoothAmount);
    float getFadePos() const { return mFadePosition; }
    // Rebuilds the sub-point list from the control points and F.
    void updateSubPointBezier();
    int getNumSubPoints() const { return static_cast<int>(mSubPoints.size()); }

private:
    std::vector<POINT> mSubPoints;
    std::vector<POINT> mSubPointWork;
    bool mSubPointsDirty = false;
    float mFadePosition = 0.0f;
};

}   // namespace Core::Math
