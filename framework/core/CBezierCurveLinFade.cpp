// The lin-fade curve: its sub-point list and the blend between polyline, sub-point and full Bezier.
#include "CBezierCurveLinFade.h"

#include <algorithm>
#include <cmath>

namespace Core::Math {

namespace {

POINT along(const POINT& from, const POINT& to, float factor)
{
    return POINT{from.x + (to.x - from.x) * factor, from.y + (to.y - from.y) * factor};
}

POINT blend(const POINT& from, const POINT& to, double weight)
{
    return POINT{from.x + (to.x - from.x) * weight, from.y + (to.y - from.y) * weight};
}

}   // namespace

// addPoint() and clear() arrive here through the virtual call. The base flag and the sub-point
// flag are separate, because each is cleared by a different evaluation.
void CBezierCurveLinFade::setDirty()
{
    CBezierCurve::setDirty();
    mSubPointsDirty = true;
}

// The square root puts the borders of getPointAt() at amounts of about 0.01 (F = 0.1) and 0.25 (F
// = 0.5).
void CBezierCurveLinFade::setFadePos(float smoothAmount)
{
    mFadePosition = smoothAmount > 0.0f ? std::sqrt(smoothAmount) : 0.0f;
}

void CBezierCurveLinFade::updateSubPointBezier()
{
    const std::vector<POINT>& points = getPoints();
    const int n = static_cast<int>(points.size());
    // The cap keeps the flanking points in order along a segment: those leaving its start reach at
    // most 0.4 of the way, and those nearing its end begin at 0.6 or later. Three control points
    // give 23 sub-points, since the outer two are flanked on one side only.
    const float g = std::min(0.5f, mFadePosition);
    mSubPoints.clear();
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            // Towards the point from the previous one; the factors are formed in double precision.
            for (double share : {0.8, 0.5, 0.25, 0.125, 0.0625}) {
                mSubPoints.push_back(along(points[i - 1], points[i], static_cast<float>(1.0 - share * g)));
            }
        }
        mSubPoints.push_back(points[i]);
        if (i < n - 1) {
            // Away from the point towards the next one; the factors are formed in single precision.
            for (float share : {0.0625f, 0.125f, 0.25f, 0.5f, 0.8f}) {
                mSubPoints.push_back(along(points[i], points[i + 1], share * g));
            }
        }
    }
    mSubPointsDirty = false;
}

void CBezierCurveLinFade::getPointAt_SubPoint(const float& t, POINT& out)
{
    if (getNumPoints() == 0) {
        out = POINT{0.0, 0.0};
        return;
    }
    // Rebuilding waits until an evaluation needs the list, so adding many points costs one
    // rebuild.
    if (mSubPointsDirty) {
        updateSubPointBezier();
    }
    evaluateBezier(mSubPoints.data(), static_cast<int>(mSubPoints.size()), t, mSubPointWork, out);
}

void CBezierCurveLinFade::getPointAt(const float& t, POINT& out)
{
    const double fade = mFadePosition;
    POINT subPoint{0.0, 0.0};
    if (fade <= 0.1) {
        POINT line{0.0, 0.0};
        // The qualified call selects the polyline; an unqualified one would come back to this
        // override without end.
        CBasicCurve::getPointAt(t, line);
        getPointAt_SubPoint(t, subPoint);
        // F = 0.05 gives an even mix, and F = 0.1 gives weight 1, which meets the next branch
        // without a jump.
        out = blend(line, subPoint, 10.0 * fade);
    } else if (fade < 0.5) {
        getPointAt_SubPoint(t, out);
    } else {
        // F = 0.75 gives e = 0.5 and a weight of 0.25 for the full Bezier; at F = 0.5 the weight
        // is 0.
        const double e = (fade - 0.5) * 2.0;
        POINT bezier{0.0, 0.0};
        CBezierCurve::getPointAt(t, bezier);
        getPointAt_SubPoint(t, subPoint);
        out = blend(subPoint, bezier, e * e);
    }
}

}   // namespace Core::Math
