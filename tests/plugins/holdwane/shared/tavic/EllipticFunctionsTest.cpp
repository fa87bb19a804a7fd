// Landen sequences, complete elliptic integrals and the Jacobi functions in normalised units.
#include "tavic/EllipticFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

using tavic::Complex;

// The two ends of the modulus range are exact: the sequence drops to 0 after its first entry, and
// one of the two integrals becomes infinite.
TEST(EllipticFunctionsTest, LandenAndIntegralsAtTheEnds)
{
    for (double k : {0.0, 1.0}) {
        SCOPED_TRACE(k);
        // Filled with 9 so that an entry landen leaves unwritten fails the checks below.
        double v[7] = {9, 9, 9, 9, 9, 9, 9};
        tavic::landen(k, 7, v);
        EXPECT_EQ(v[0], k);
        for (int n = 1; n < 7; ++n) {
            EXPECT_EQ(v[n], 0.0);
        }
    }
    double K = 0.0;
    double Kprime = 0.0;
    tavic::ellipticIntegral(0.0, &K, &Kprime, 7);
    EXPECT_DOUBLE_EQ(K, M_PI / 2.0);
    EXPECT_TRUE(std::isinf(Kprime));
    tavic::ellipticIntegral(1.0, &K, &Kprime, 7);
    EXPECT_TRUE(std::isinf(K));
    EXPECT_DOUBLE_EQ(Kprime, M_PI / 2.0);
}

TEST(EllipticFunctionsTest, CompleteIntegralsMatchKnownValues)
{
    struct Case
    {
        double k;
        double K;
        double Kprime;
    };
    // K(k) = pi / (2 agm(1, k')) for reference.
    auto reference = [](double k) {
        // The mean starts from a = 1 and b = k'. Both updates need the old a, hence next.
        // Convergence is quadratic, so 40 rounds are ample.
        double a = 1.0;
        double b = std::sqrt(1.0 - k * k);
        for (int i = 0; i < 40; ++i) {
            const double next = (a + b) / 2.0;
            b = std::sqrt(a * b);
            a = next;
        }
        return M_PI / (2.0 * a);
    };
    // For the two tiny moduli K exceeds pi/2 by only about k²/4 of itself, far inside the 1e-9
    // tolerance. At 1e-8, 1 - k*k loses nearly all digits of k in double precision, so K' comes
    // from ln(4/k), about 19.81.
    const Case cases[] = {
        {0.5, reference(0.5), reference(std::sqrt(0.75))},
        {0.87988, reference(0.87988), reference(std::sqrt(1.0 - 0.87988 * 0.87988))},
        {0.00000242, M_PI / 2.0, reference(std::sqrt(1.0 - 0.00000242 * 0.00000242))},
        {1e-8, M_PI / 2.0, std::log(4.0 / 1e-8)},   // the small-modulus asymptote
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        double K = 0.0;
        double Kprime = 0.0;
        tavic::ellipticIntegral(c.k, &K, &Kprime, 7);
        EXPECT_NEAR(K, c.K, 1e-9 * c.K);
        EXPECT_NEAR(Kprime, c.Kprime, 1e-6 * c.Kprime);
    }
}

TEST(EllipticFunctionsTest, SnCdAndTheInverse)
{
    for (double k : {0.0, 0.3, 0.87988, 0.99}) {
        SCOPED_TRACE(k);
        // Arguments count in quarter periods, so u = 1 is the peak of sn for each modulus.
        const Complex one = tavic::snC(Complex(1.0), k);
        EXPECT_NEAR(one.real(), 1.0, 1e-12);
        EXPECT_NEAR(one.imaginary(), 0.0, 1e-12);
        const Complex cdZero = tavic::cdC(Complex(0.0), k);
        EXPECT_NEAR(cdZero.real(), 1.0, 1e-12);
        EXPECT_NEAR(cdZero.imaginary(), 0.0, 1e-12);
        // sn and cd are a quarter period apart: cd(u) = sn(u + 1).
        const Complex sn = tavic::snC(Complex(0.7), k);
        const Complex cd = tavic::cdC(Complex(-0.3), k);
        EXPECT_NEAR(sn.real(), cd.real(), 1e-12);
        // Between 0 and 1 sn rises steadily, so the inverse has to return the same u. Near u = 1
        // the curve is flat and a rounding error of 1e-16 in sn grows to about 1e-8 in u, hence
        // the looser 1e-7.
        for (double u : {0.0, 0.1, 0.25, 0.5, 0.75, 0.9, 1.0}) {
            const Complex back = tavic::asnC(tavic::snC(Complex(u), k), k);
            EXPECT_NEAR(back.real(), u, 1e-7) << u;
            EXPECT_NEAR(back.imaginary(), 0.0, 1e-7) << u;
        }
    }
    // At k = 0 the functions are the circular ones in units of a quarter period.
    EXPECT_NEAR(tavic::snC(Complex(0.5), 0.0).real(), std::sin(M_PI / 4.0), 1e-12);
    EXPECT_NEAR(tavic::cdC(Complex(0.5), 0.0).real(), std::cos(M_PI / 4.0), 1e-12);
    EXPECT_EQ(tavic::asnC(Complex(0.3), 1.0).real(), 1.0);
}
