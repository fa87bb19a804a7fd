// The polyline and the Bezier curve through control points.
#include "CBasicCurve.h"
#include "CBezierCurve.h"

#include <gtest/gtest.h>

#include <cmath>

using Core::Math::CBasicCurve;
using Core::Math::CBezierCurve;
using Core::Math::POINT;

TEST(CBasicCurveTest, PolylineSpreadsThePointsEvenlyOverT)
{
    CBasicCurve curve;
    EXPECT_EQ(curve.getNumPoints(), 0);
    EXPECT_EQ(curve.getPointAt(0.5f).x, 0.0);
    EXPECT_EQ(curve.getPointAt(0.5f).y, 0.0);

    curve.addPoint(0.0f, 0.0f);
    curve.addPoint(POINT{0.5, 1.0});
    curve.addPoint(1.0f, 0.0f);
    EXPECT_EQ(curve.getNumPoints(), 3);
    struct Case
    {
        float t;
        double x, y;
    };
    const Case cases[] = {
        {0.0f, 0.0, 0.0}, {0.25f, 0.25, 0.5}, {0.5f, 0.5, 1.0}, {0.75f, 0.75, 0.5},
        {1.0f, 1.0, 0.0}, {-0.7f, 0.0, 0.0},   // before the first point: the first point
        {3.0f, 1.0, 0.0}, {NAN, 1.0, 0.0},     // beyond the last (or no number): the last point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const POINT p = curve.getPointAt(c.t);
        EXPECT_NEAR(p.x, c.x, 1e-7);
        EXPECT_NEAR(p.y, c.y, 1e-7);
    }
    curve.clear();
    EXPECT_EQ(curve.getNumPoints(), 0);
}

TEST(CBasicCurveTest, BezierRunsThroughItsEndsAndIsPulledByTheInnerPoints)
{
    CBezierCurve curve;
    EXPECT_EQ(curve.getPointAt(0.3f).y, 0.0);   // no points: the origin

    curve.addPoint(0.2f, 0.7f);
    EXPECT_TRUE(curve.isDirty());
    EXPECT_NEAR(curve.getPointAt(0.6f).y, 0.7, 1e-7);   // one point: that point
    EXPECT_FALSE(curve.isDirty());

    curve.clear();
    curve.addPoint(0.0f, 0.0f);
    curve.addPoint(0.5f, 1.0f);
    curve.addPoint(1.0f, 0.0f);
    // Quadratic: B(0.5) = (P0 + 2 P1 + P2) / 4.
    const POINT middle = curve.getPointAt(0.5f);
    EXPECT_NEAR(middle.x, 0.5, 1e-12);
    EXPECT_NEAR(middle.y, 0.5, 1e-12);
    EXPECT_NEAR(curve.getPointAt(0.0f).y, 0.0, 1e-12);
    EXPECT_NEAR(curve.getPointAt(1.0f).x, 1.0, 1e-12);

    // Many points grow the work array; the ends stay on the first and the last point.
    for (int i = 0; i < 50; ++i) {
        curve.addPoint(1.0f + 0.01f * static_cast<float>(i), 0.5f);
    }
    EXPECT_NEAR(curve.getPointAt(0.0f).x, 0.0, 1e-12);
    EXPECT_NEAR(curve.getPointAt(1.0f).x, 1.49, 1e-6);
}
