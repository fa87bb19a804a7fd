// The lin-fade curve: its sub-point list and the three ranges of the fade position.
#include "CBezierCurveLinFade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Core::Math::CBasicCurve;
using Core::Math::CBezierCurve;
using Core::Math::CBezierCurveLinFade;
using Core::Math::POINT;

namespace {

const std::vector<POINT> kCorner = {{0.0, 0.1}, {0.3, 0.9}, {1.0, 1.0}};

template <class Curve> void fill(Curve& curve, const std::vector<POINT>& points)
{
    curve.clear();
    for (const POINT& p : points) {
        curve.addPoint(p);
    }
}

// The lin-fade curve for a smooth amount, the fade position set before the points as its users do.
POINT linFadeAt(float smoothAmount, float t, const std::vector<POINT>& points = kCorner)
{
    CBezierCurveLinFade curve;
    curve.setFadePos(smoothAmount);
    fill(curve, points);
    return curve.getPointAt(t);
}

double distance(const POINT& a, const POINT& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

}   // namespace

TEST(CBezierCurveLinFadeTest, SubPointsFlankEveryControlPointOnItsSegments)
{
    CBezierCurveLinFade curve;
    curve.setFadePos(0.25f);   // F = 0.5: the largest spread
    EXPECT_FLOAT_EQ(curve.getFadePos(), 0.5f);
    fill(curve, kCorner);
    curve.updateSubPointBezier();
    // Three points, two segments, five points on each side of each segment.
    EXPECT_EQ(curve.getNumSubPoints(), 3 + 2 * 2 * 5);

    // Above 0.5 the spread stays that of 0.5; at 0 all sub-points collapse onto the control points.
    CBezierCurveLinFade wide;
    wide.setFadePos(1.0f);
    fill(wide, kCorner);
    for (float t : {0.1f, 0.45f, 0.8f}) {
        POINT a{}, b{};
        curve.getPointAt_SubPoint(t, a);
        wide.getPointAt_SubPoint(t, b);
        EXPECT_NEAR(distance(a, b), 0.0, 1e-12) << t;
    }

    // With F = 0 the sub-point Bezier is the Bezier of the control points repeated: it keeps the
    // ends and bends far less than the plain Bezier does towards the middle point.
    CBezierCurveLinFade flat;
    fill(flat, kCorner);
    POINT start{}, end{};
    flat.getPointAt_SubPoint(0.0f, start);
    flat.getPointAt_SubPoint(1.0f, end);
    EXPECT_NEAR(start.y, 0.1, 1e-12);
    EXPECT_NEAR(end.x, 1.0, 1e-12);

    CBezierCurveLinFade empty;
    POINT none{1.0, 1.0};
    empty.getPointAt_SubPoint(0.5f, none);
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(none.y, 0.0);
}

TEST(CBezierCurveLinFadeTest, FadePositionChoosesPolylineSubPointOrFullBezier)
{
    CBasicCurve polyline;
    CBezierCurve bezier;
    fill(polyline, kCorner);
    fill(bezier, kCorner);
    for (float t : {0.0f, 0.2f, 0.5f, 0.77f, 1.0f}) {
        SCOPED_TRACE(t);
        // s = 0: the polyline itself.
        EXPECT_LT(distance(linFadeAt(0.0f, t), polyline.getPointAt(t)), 1e-7);
        // s = 0.0625 (F = 0.25) and s = 0.25 (F = 0.5): the sub-point Bezier.
        for (float s : {0.0625f, 0.25f}) {
            CBezierCurveLinFade curve;
            curve.setFadePos(s);
            fill(curve, kCorner);
            POINT subPoint{};
            curve.getPointAt_SubPoint(t, subPoint);
            EXPECT_LT(distance(curve.getPointAt(t), subPoint), 1e-12) << s;
        }
        // s = 1 (F = 1): the Bezier of the control points.
        EXPECT_LT(distance(linFadeAt(1.0f, t), bezier.getPointAt(t)), 1e-12);
    }
    // A negative amount (or NaN) is no smoothing at all.
    EXPECT_LT(distance(linFadeAt(-1.0f, 0.2f), polyline.getPointAt(0.2f)), 1e-7);
    EXPECT_LT(distance(linFadeAt(NAN, 0.2f), polyline.getPointAt(0.2f)), 1e-7);
}

TEST(CBezierCurveLinFadeTest, PointMovesContinuouslyAcrossBothBorders)
{
    // F = 0.1 is s = 0.01 and F = 0.5 is s = 0.25.
    for (float border : {0.01f, 0.25f}) {
        for (float t : {0.15f, 0.3f, 0.6f}) {
            SCOPED_TRACE(testing::Message() << "s " << border << " t " << t);
            const POINT below = linFadeAt(border * 0.9999f, t);
            const POINT above = linFadeAt(border * 1.0001f, t);
            EXPECT_LT(distance(below, above), 1e-4);
        }
    }
    // And the ranges are really different curves: smoothing moves the corner's point.
    EXPECT_GT(distance(linFadeAt(0.0f, 0.5f), linFadeAt(1.0f, 0.5f)), 0.05);
}

TEST(CBezierCurveLinFadeTest, StraightTwoPointCurveStaysStraightForEveryFade)
{
    const std::vector<POINT> line = {{0.0, 0.001}, {1.0, 1.0}};
    for (float s : {0.0f, 0.005f, 0.01f, 0.1f, 0.25f, 0.6f, 1.0f}) {
        for (float t : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
            const POINT p = linFadeAt(s, t, line);
            EXPECT_NEAR(p.y, 0.001 + 0.999 * p.x, 1e-7) << "s " << s << " t " << t;
        }
    }
}
