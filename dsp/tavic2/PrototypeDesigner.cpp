// Root formulas of the analog prototypes.
#include "PrototypeDesigner.h"

#include <cmath>

namespace tavic2 {

namespace {

// Computes the s-plane poles and zeros of analog low-pass and low-shelf prototypes. Setters raise
// mNeedsRecalculation when a value really changes, and getPolesAndZeros then lets recalculate pick
// the design method before copying the cached roots out. Each conjugate pair is stored as one
// root, and an odd order adds a real root at index mPolePairs. angleOfPair supplies the angles
// that onCircle and jCosShifted turn into roots.
constexpr double kPi = 3.14159265358979323846;
// Keeps the Butterworth radius and the inverse Chebyshev scale a hair off exactly 1.
constexpr double kAlmostOne = 0.9999999999999998;

double dbToGain(double db)
{
    // A gain of minus infinity dB gives exactly 0, and about -12.04 dB gives 0.25.
    return std::pow(10.0, db / 20.0);
}

// acosh of an argument below 1 counts as 0.
double acoshFromOne(double x)
{
    // std::acosh returns NaN below 1, which would spread into the roots; with 0 the shelf scale c
    // becomes 1.
    return x < 1.0 ? 0.0 : std::acosh(x);
}

// j cos(theta - j mu) = -sin(theta) sinh(mu) + j cos(theta) cosh(mu)
Complex jCosShifted(double theta, double mu)
{
    // For positive mu and theta between 0 and pi / 2 the point lies in the left half-plane, on an
    // ellipse with half-axes sinh(mu) and cosh(mu).
    return Complex(-std::sin(theta) * std::sinh(mu), std::cos(theta) * std::cosh(mu));
}

// j e^(j theta) scaled by radius
Complex onCircle(double radius, double theta)
{
    return Complex(-radius * std::sin(theta), radius * std::cos(theta));
}

}   // namespace

PrototypeDesigner::PrototypeDesigner()
{
    for (int i = 0; i < kMaxStoredRoots; ++i) {
        // A default Complex is 0 + 0i, which would mean a zero at s = 0 instead of none at a
        // finite frequency.
        mZeros[i] = Complex::infinity();
    }
}

void PrototypeDesigner::setOrder(int order)
{
    // Setting the current order again returns early too, so the cached roots stay valid.
    if (order <= 0 || order > kMaxOrder || order == mOrder) {
        return;
    }
    mOrder = order;
    // Order 5 gives 2 pairs and an odd flag of 1, so 3 stored roots.
    mPolePairs = order / 2;
    mOddFlag = order % 2;
    mNeedsRecalculation = true;
}

void PrototypeDesigner::setApproximationMethod(int method)
{
    if (method != mApproximationMethod) {
        mApproximationMethod = method;
        mNeedsRecalculation = true;
    }
}

void PrototypeDesigner::setPrototypeMode(int mode)
{
    if ((mode == kLowPass || mode == kLowShelving) && mode != mPrototypeMode) {
        mPrototypeMode = mode;
        mNeedsRecalculation = true;
    }
}

void PrototypeDesigner::setGain(double gainDb)
{
    if (gainDb != mGainDb) {
        mGainDb = gainDb;
        mNeedsRecalculation = true;
    }
}

void PrototypeDesigner::setReferenceGain(double referenceGainDb)
{
    if (referenceGainDb != mReferenceGainDb) {
        mReferenceGainDb = referenceGainDb;
        mNeedsRecalculation = true;
    }
}

void PrototypeDesigner::setPassBandRipple(double rippleDb)
{
    // The comparison with 0 also turns away NaN, which would otherwise count as a change on each
    // call.
    if (rippleDb >= 0.0 && rippleDb != mPassBandRippleDb) {
        mPassBandRippleDb = rippleDb;
        mNeedsRecalculation = true;
    }
}

void PrototypeDesigner::setStopBandRejection(double rejectionDb)
{
    if (rejectionDb >= 0.0 && rejectionDb != mStopBandRejectionDb) {
        mStopBandRejectionDb = rejectionDb;
        mNeedsRecalculation = true;
    }
}

void PrototypeDesigner::getPolesAndZeros(Complex* poles, Complex* zeros)
{
    if (mNeedsRecalculation) {
        recalculate();
        mNeedsRecalculation = false;
    }
    // The caller gets one root per pair and has to add the conjugates itself.
    for (int i = 0; i < mPolePairs + mOddFlag; ++i) {
        poles[i] = mPoles[i];
        zeros[i] = mZeros[i];
    }
}

void PrototypeDesigner::recalculate()
{
    // An infinite reference gain means g0 = 0, where the shelf formulas would divide by zero, so
    // the low-pass form takes over even in shelving mode.
    const bool lowPassForm = mPrototypeMode == kLowPass || std::isinf(mReferenceGainDb);
    switch (mApproximationMethod) {
    case kButterworth:
        lowPassForm ? designButterworthLowPass() : designButterworthLowShelf();
        break;
    case kChebyshev:
        lowPassForm ? designChebyshevLowPass() : designChebyshevLowShelf();
        break;
    case kInverseChebyshev:
        lowPassForm ? designInverseChebyshevLowPass() : designInverseChebyshevLowShelf();
        break;
    default:
        // An unknown method leaves the stored roots as they were.
        break;
    }
}

double PrototypeDesigner::angleOfPair(int index) const
{
    // Order 4 gives pi / 8 and 3 pi / 8. Pair angles stay below pi / 2, the angle that belongs to
    // the real root of an odd order.
    return kPi * (2.0 * index + 1.0) / (2.0 * mOrder);
}

void PrototypeDesigner::designButterworthLowPass()
{
    const double radius = std::pow(kAlmostOne, -1.0 / mOrder);
    for (int i = 0; i < mPolePairs; ++i) {
        mPoles[i] = onCircle(radius, angleOfPair(i));
        mZeros[i] = Complex::infinity();
    }
    if (mOddFlag) {
        // This is the point at angle pi / 2, written out so that its imaginary part is exactly 0.
        mPoles[mPolePairs] = Complex(-radius, 0.0);
        mZeros[mPolePairs] = Complex::infinity();
    }
}

void PrototypeDesigner::designChebyshevLowPass()
{
    const double g = dbToGain(-mPassBandRippleDb);
    // The squared response at the band edge is 1 / (1 + epsilon^2). A ripple of 1 dB gives epsilon
    // of about 0.509, and with order 2 mu is about 0.714 and the stored pole about -0.549 +
    // 0.895i.
    const double epsilon = std::sqrt(1.0 / (g * g) - 1.0);
    const double mu = std::asinh(1.0 / epsilon) / mOrder;
    for (int i = 0; i < mPolePairs; ++i) {
        mPoles[i] = jCosShifted(angleOfPair(i), mu);
        mZeros[i] = Complex::infinity();
    }
    if (mOddFlag) {
        mPoles[mPolePairs] = Complex(-std::sinh(mu), 0.0);
        mZeros[mPolePairs] = Complex::infinity();
    }
}

void PrototypeDesigner::designInverseChebyshevLowPass()
{
    const double epsilonStop = std::sqrt(std::pow(10.0, mStopBandRejectionDb / 10.0) - 1.0);
    const double mu = std::asinh(epsilonStop) / mOrder;
    const double argument = epsilonStop / kAlmostOne;
    // Scales the design so that its -3 dB point lies at the unit frequency.
    const double scale = argument < 1.0 ? 1.0 : std::cosh(std::acosh(argument) / mOrder);
    for (int i = 0; i < mPolePairs; ++i) {
        const double theta = angleOfPair(i);
        // Poles are reciprocals of Chebyshev-type roots; the zeros lie on the imaginary axis and
        // make the stop-band notches. The cosine cannot vanish here because pair angles stay below
        // pi / 2.
        mPoles[i] = Complex(scale) / jCosShifted(theta, mu);
        mZeros[i] = Complex(0.0, -scale / std::cos(theta));
    }
    if (mOddFlag) {
        mPoles[mPolePairs] = Complex(-scale / std::sinh(mu), 0.0);
        // At pi / 2 the cosine is 0, so the real pole's zero lies at infinity.
        mZeros[mPolePairs] = Complex::infinity();
    }
}

void PrototypeDesigner::designButterworthLowShelf()
{
    const double g0 = dbToGain(mReferenceGainDb);
    const double g = dbToGain(mGainDb);
    // The quotient reduces to g / g0, which puts the halfway gain in dB, sqrt(g g0), at the unit
    // frequency. With g = 0.25, g0 = 1 and order 2, beta is about 1.414 and zeroRadius about
    // 0.707. Equal gains would give 0 / 0.
    const double beta = std::pow((g * g - g * g0) / (g * g0 - g0 * g0), -1.0 / (2.0 * mOrder));
    const double zeroRadius = beta * std::pow(g / g0, 1.0 / mOrder);
    for (int i = 0; i < mPolePairs; ++i) {
        mPoles[i] = onCircle(beta, angleOfPair(i));
        mZeros[i] = onCircle(zeroRadius, angleOfPair(i));
    }
    if (mOddFlag) {
        mPoles[mPolePairs] = Complex(-beta, 0.0);
        mZeros[mPolePairs] = Complex(-zeroRadius, 0.0);
    }
}

void PrototypeDesigner::designChebyshevLowShelf()
{
    const double g0 = dbToGain(mReferenceGainDb);
    const double g = dbToGain(mGainDb);
    const double gb = dbToGain(mReferenceGainDb + mPassBandRatio * mGainDb);
    const double n = mOrder;
    // gb has to lie strictly between g0 and g. Both differences then share a sign, for a boost as
    // for a cut, and the root is real.
    const double epsilon = std::sqrt((g * g - gb * gb) / (gb * gb - g0 * g0));
    // Equals asinh(g / (g0 epsilon)) / n, because g^2 + g0^2 epsilon^2 = gb^2 (1 + epsilon^2). It
    // shapes the zeros as f shapes the poles.
    const double e =
        std::log(std::pow(g / epsilon + gb * std::sqrt(1.0 + 1.0 / (epsilon * epsilon)), 1.0 / n) /
                 std::pow(g0, 1.0 / n));
    const double f = std::asinh(1.0 / epsilon) / n;
    // Scales the roots so that the gain sqrt(g g0) falls on the unit frequency, as in the
    // Butterworth shelf; an acosh argument below 1 leaves them unscaled.
    const double c =
        1.0 / std::cosh(acoshFromOne(std::sqrt((g * g - g * g0) / (g * g0 - g0 * g0)) / epsilon) / n);
    for (int i = 0; i < mPolePairs; ++i) {
        const double theta = angleOfPair(i);
        mPoles[i] = Complex(c) * jCosShifted(theta, f);
        mZeros[i] = Complex(c) * jCosShifted(theta, e);
    }
    if (mOddFlag) {
        mPoles[mPolePairs] = Complex(-c * std::sinh(f), 0.0);
        mZeros[mPolePairs] = Complex(-c * std::sinh(e), 0.0);
    }
}

void PrototypeDesigner::designInverseChebyshevLowShelf()
{
    const double g0 = dbToGain(mReferenceGainDb);
    const double g = dbToGain(mGainDb);
    const double gs = dbToGain(mReferenceGainDb + mStopBandRatio * mGainDb);
    const double n = mOrder;
    const double epsilon = std::sqrt((g * g - gs * gs) / (gs * gs - g0 * g0));
    // By the same identity, with gs for gb, this is asinh(g0 epsilon / g) / n.
    const double e = std::log(std::pow(gs * std::sqrt(1.0 + epsilon * epsilon) + g0 * epsilon, 1.0 / n) /
                              std::pow(g, 1.0 / n));
    const double f = std::asinh(epsilon) / n;
    // The roots are reciprocals here, so the scale is the cosh itself where the Chebyshev shelf
    // divides by it.
    const double c = std::cosh(acoshFromOne(epsilon / std::sqrt((g * g - g * g0) / (g * g0 - g0 * g0))) / n);
    for (int i = 0; i < mPolePairs; ++i) {
        const double theta = angleOfPair(i);
        mPoles[i] = Complex(c) / jCosShifted(theta, f);
        mZeros[i] = Complex(c) / jCosShifted(theta, e);
    }
    if (mOddFlag) {
        mPoles[mPolePairs] = Complex(-c / std::sinh(f), 0.0);
        // Unlike the low-pass form, the real root has a finite zero: a shelf needs as many zeros
        // as poles to level off at a nonzero gain.
        mZeros[mPolePairs] = Complex(-c / std::sinh(e), 0.0);
    }
}

}   // namespace tavic2
