// Elliptic low-pass design: roots of the sub-band filter's prototype, and digital filters of several
// orders measured for pass-band ripple and stop-band rejection.
#include "tavic/PrototypeDesigner.h"
#include "FilterDesignHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using tavic::Complex;
using tavic::PrototypeDesigner;

TEST(PrototypeDesignerTest, TwelfthOrderPrototypeRoots)
{
    PrototypeDesigner designer;
    designer.setApproximationMethod(PrototypeDesigner::kElliptic);
    designer.setOrder(12);
    designer.setPassbandRipple(0.1);
    designer.setStopbandRejection(96.0);
    Complex poles[6];
    Complex zeros[6];
    designer.getPolesAndZeros(poles, zeros);
    EXPECT_FALSE(designer.isDirty());
    EXPECT_NEAR(designer.getSelectivityModulus(), 0.87988, 5e-5);
    EXPECT_EQ(designer.getNumberOfFinitePoles(), 12);
    EXPECT_EQ(designer.getNumberOfFiniteZeros(), 12);
    double lowest = 0.0;
    double highest = -1.0;
    for (int i = 0; i < 6; ++i) {
        EXPECT_LT(poles[i].real(), 0.0) << i;   // stable
        lowest = std::min(lowest, poles[i].real());
        highest = std::max(highest, poles[i].real());
        EXPECT_NEAR(zeros[i].real(), 0.0, 1e-12) << i;   // on the imaginary axis
    }
    EXPECT_NEAR(highest, -0.012, 0.001);
    EXPECT_NEAR(lowest, -0.300, 0.005);
    const double zeroLow = std::min_element(zeros, zeros + 6, [](const Complex& a, const Complex& b) {
                               return a.imaginary() < b.imaginary();
                           })->imaginary();
    const double zeroHigh = std::max_element(zeros, zeros + 6, [](const Complex& a, const Complex& b) {
                                return a.imaginary() < b.imaginary();
                            })->imaginary();
    EXPECT_NEAR(zeroLow, 1.141, 0.001);
    EXPECT_NEAR(zeroHigh, 6.254, 0.001);
}

TEST(PrototypeDesignerTest, OddOrderEndsWithARealPoleAndAnInfiniteZero)
{
    PrototypeDesigner designer;
    designer.setApproximationMethod(PrototypeDesigner::kElliptic);
    designer.setOrder(5);
    designer.setPassbandRipple(0.5);
    designer.setStopbandRejection(50.0);
    Complex poles[3];
    Complex zeros[3];
    designer.getPolesAndZeros(poles, zeros);
    EXPECT_EQ(designer.getNumberOfFiniteZeros(), 4);
    EXPECT_LT(poles[2].real(), 0.0);
    EXPECT_NEAR(poles[2].imaginary(), 0.0, 1e-12);
    EXPECT_TRUE(zeros[2].isInfinite());
    EXPECT_FALSE(zeros[0].isInfinite());
}

TEST(PrototypeDesignerTest, DigitalDesignsKeepRippleAndRejection)
{
    struct Case
    {
        int order;
        double rippleDb;
        double rejectionDb;
        double edgeHz;
    };
    const Case cases[] = {
        {3, 0.5, 40.0, 4000.0}, {4, 1.0, 50.0, 5000.0},  {5, 0.1, 60.0, 3000.0},
        {8, 0.5, 80.0, 6000.0}, {12, 0.1, 96.0, 5000.0}, {10, 0.1, 110.0, 2000.0},   // k1 below 1e-6
    };
    const double rate = 44100.0;
    std::printf("order | ripple dB | rejection dB | edge Hz | ripple measured | stop-band edge Hz | "
                "rejection measured\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        PrototypeDesigner designer;
        designer.setApproximationMethod(PrototypeDesigner::kElliptic);
        designer.setOrder(c.order);
        designer.setPassbandRipple(c.rippleDb);
        designer.setStopbandRejection(c.rejectionDb);
        tavic::BiquadCascade cascade((c.order + 1) / 2);
        HoldwaneTest::designDigitalLowpass(designer, cascade, c.edgeHz, rate);
        const std::vector<double> response = HoldwaneTest::impulseResponse(cascade, 32768);

        double passMax = -1e9;
        double passMin = 1e9;
        for (int i = 0; i <= 200; ++i) {
            const double db = HoldwaneTest::magnitudeDb(response, c.edgeHz * i / 200.0, rate);
            passMax = std::max(passMax, db);
            passMin = std::min(passMin, db);
        }
        const double stopEdgeHz =
            HoldwaneTest::digitalHz(c.edgeHz, 1.0 / designer.getSelectivityModulus(), rate);
        double stopMax = -1e9;
        for (int i = 0; i <= 400; ++i) {
            const double hz = stopEdgeHz + (rate / 2.0 - stopEdgeHz) * i / 400.0;
            stopMax = std::max(stopMax, HoldwaneTest::magnitudeDb(response, hz, rate));
        }
        const double ripple = passMax - passMin;
        const double rejection = passMax - stopMax;
        std::printf("%5d | %9.2f | %12.1f | %7.0f | %15.4f | %17.1f | %18.2f\n", c.order, c.rippleDb,
                    c.rejectionDb, c.edgeHz, ripple, stopEdgeHz, rejection);
        EXPECT_LE(ripple, c.rippleDb + 0.005);
        EXPECT_GE(ripple, c.rippleDb - 0.02);   // an elliptic filter uses all of its ripple
        EXPECT_GE(rejection, c.rejectionDb - 0.1);
        EXPECT_LT(rejection, c.rejectionDb + 3.0);   // and not much more than designed
        EXPECT_GT(stopEdgeHz, c.edgeHz);
    }
}

TEST(PrototypeDesignerTest, SettersAndTheClassicMethods)
{
    PrototypeDesigner designer;
    EXPECT_FALSE(designer.isDirty());   // designed once at construction
    designer.setOrder(2);               // the current order: nothing happens
    EXPECT_FALSE(designer.isDirty());
    designer.setOrder(0);
    designer.setOrder(-4);
    designer.setOrder(27);   // would not fit the root arrays
    EXPECT_EQ(designer.getOrder(), 2);
    EXPECT_FALSE(designer.isDirty());
    designer.setPassbandRipple(-1.0);
    designer.setStopbandRejection(-1.0);
    EXPECT_FALSE(designer.isDirty());
    EXPECT_NEAR(designer.getPassbandRipple(), 3.0103, 1e-4);
    EXPECT_EQ(designer.getStopbandRejection(), 60.0);

    // Butterworth order 4: poles on the unit circle; Chebyshev honours its ripple setting.
    designer.setOrder(4);
    Complex poles[2];
    Complex zeros[2];
    designer.getPolesAndZeros(poles, zeros);
    for (const Complex& p : poles) {
        EXPECT_NEAR(p.getRadius(), 1.0, 1e-9);
    }
    designer.setApproximationMethod(PrototypeDesigner::kChebyshev);
    designer.setPassbandRipple(1.0);
    tavic::BiquadCascade cascade(2);
    HoldwaneTest::designDigitalLowpass(designer, cascade, 2000.0, 44100.0);
    const std::vector<double> response = HoldwaneTest::impulseResponse(cascade, 16384);
    double passMax = -1e9;
    double passMin = 1e9;
    for (int i = 0; i <= 200; ++i) {
        const double db = HoldwaneTest::magnitudeDb(response, 2000.0 * i / 200.0, 44100.0);
        passMax = std::max(passMax, db);
        passMin = std::min(passMin, db);
    }
    EXPECT_NEAR(passMax - passMin, 1.0, 0.02);
}
