// Curve-shaping functions.
#include "CurveFunctions.h"

#include <gtest/gtest.h>

#include <cfloat>

// Checks three curve functions that map a position x and a curvature to a bent value: first exact
// midpoints, then fixed ends and rising order over the range 0 to 1, and last the power curve's
// results near the bottom of the float range. The functions share one signature, so tables of
// function pointers send them through the same loops. Zero curvature keeps the midpoint at 0.5,
// and opposite signs move it to opposite sides.
TEST(CurveFunctionsTest, KnownPoints)
{
    struct Case
    {
        float (*curve)(float, float);
        float x, c, expected;
    };
    // The power curve mirrors itself: +1 gives 0.5^2 = 0.25 and -1 gives 1 - 0.5^2 = 0.75. At
    // curvature 0.5 the cubic blend takes half of x and half of x^3: 0.25 + 0.0625 = 0.3125.
    const Case cases[] = {
        {get_Exp_ASC, 0.5f, 0.0f, 0.5f},
        {get_Exp_ASC, 0.5f, -1.0f, 2.0f / 3.0f},
        {get_Exp_ASC, 0.5f, 1.0f, 1.0f / 3.0f},
        {get_Exp_ASC_pow, 0.5f, 0.0f, 0.5f},
        {get_Exp_ASC_pow, 0.5f, 1.0f, 0.25f},
        {get_Exp_ASC_pow, 0.5f, -1.0f, 0.75f},
        {get_Exp_ASC_Static_pow3, 0.5f, 0.0f, 0.5f},
        {get_Exp_ASC_Static_pow3, 0.5f, 1.0f, 0.125f},
        {get_Exp_ASC_Static_pow3, 0.5f, -1.0f, 0.875f},
        {get_Exp_ASC_Static_pow3, 0.5f, 0.5f, 0.3125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << " " << c.c);
        EXPECT_FLOAT_EQ(c.curve(c.x, c.c), c.expected);
    }
}

TEST(CurveFunctionsTest, EndsStayFixedAndBendsAreMonotonic)
{
    // The cubic blend is only a bend for |c| <= 1; the other two take any curvature.
    struct Case
    {
        float (*curve)(float, float);
        float largestCurvature;
    };
    for (const Case& shape :
         {Case{get_Exp_ASC, 10.0f}, Case{get_Exp_ASC_pow, 10.0f}, Case{get_Exp_ASC_Static_pow3, 1.0f}}) {
        const auto curve = shape.curve;
        for (float c : {-shape.largestCurvature, -1.0f, -0.3f, 0.0f, 0.3f, 1.0f, shape.largestCurvature}) {
            SCOPED_TRACE(c);
            EXPECT_NEAR(curve(0.0f, c), 0.0f, 1e-6);
            EXPECT_NEAR(curve(1.0f, c), 1.0f, 1e-6);
            float previous = curve(0.0f, c);
            for (int i = 1; i <= 100; ++i) {
                const float y = curve(i / 100.0f, c);
                // Equal neighbours pass, because a strong bend flattens near one end until its
                // steps drop below float resolution.
                ASSERT_GE(y, previous) << i;
                previous = y;
            }
            // Negative curvature starts fast (above the diagonal), positive starts slow.
            if (c < 0.0f) {
                EXPECT_GT(curve(0.25f, c), 0.25f);
            } else if (c > 0.0f) {
                EXPECT_LT(curve(0.25f, c), 0.25f);
            }
        }
    }
}

TEST(CurveFunctionsTest, PowerBendFlushesTinyResultsToZero)
{
    // Curvature 9 means exponent 1 + 9 = 10.
    const float tiny = get_Exp_ASC_pow(1e-6f, 9.0f);   // 1e-60 as a float underflows
    EXPECT_EQ(tiny, 0.0f);
    const float subnormal = get_Exp_ASC_pow(1e-20f, 1.0f);   // 1e-40 would be subnormal
    EXPECT_EQ(subnormal, 0.0f);
    EXPECT_GE(get_Exp_ASC_pow(1e-10f, 1.0f), FLT_MIN);   // 1e-20 is a normal float
}
