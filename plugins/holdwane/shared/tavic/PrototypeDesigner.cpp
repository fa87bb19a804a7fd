// Prototype design: the library's classic forms and the elliptic low-pass by Landen iteration.
#include "PrototypeDesigner.h"

#include "EllipticFunctions.h"

#include <cmath>

namespace tavic {

namespace {

// Setters only record parameters and mark the design dirty; getPolesAndZeros then runs design() if
// needed and copies the stored roots out. Three of the methods are handed to the library's
// designer, while the elliptic one is computed here from the selectivity modulus and a pole shift.
// Both routes fill the same root arrays and finite-root counts.
constexpr double kPi = 3.14159265358979323846;
constexpr int kSteps = 7;

}   // namespace

PrototypeDesigner::PrototypeDesigner()
{
    for (int i = 0; i < kMaxStoredRoots; ++i) {
        mZeros[i] = Complex::infinity();
    }
    // The dirty flag starts out false, so without this call the first getPolesAndZeros would copy
    // roots that were never designed.
    design();
}

void PrototypeDesigner::setOrder(int order)
{
    // Orders past kMaxOrder would overrun the root arrays.
    if (order <= 0 || order > kMaxOrder || order == mOrder) {
        return;
    }
    mOrder = order;
    // Order 12 gives 6 pairs and flag 0, order 5 gives 2 pairs and flag 1. The sum is the number
    // of stored roots, 13 at the highest order of 26.
    mPolePairs = order / 2;
    mOddFlag = order % 2;
    mDirty = true;
}

void PrototypeDesigner::setApproximationMethod(int method)
{
    if (method != mApproximationMethod) {
        mApproximationMethod = method;
        mDirty = true;
    }
}

void PrototypeDesigner::setPassbandRipple(double rippleDb)
{
    // A NaN fails this comparison as well and leaves the old value in place.
    if (rippleDb >= 0.0) {
        mPassbandRippleDb = rippleDb;
        mDirty = true;
    }
}

void PrototypeDesigner::setStopbandRejection(double rejectionDb)
{
    if (rejectionDb >= 0.0) {
        mStopbandRejectionDb = rejectionDb;
        mDirty = true;
    }
}

void PrototypeDesigner::getPolesAndZeros(Complex* poles, Complex* zeros)
{
    if (mDirty) {
        design();
    }
    for (int i = 0; i < mPolePairs + mOddFlag; ++i) {
        poles[i] = mPoles[i];
        zeros[i] = mZeros[i];
    }
}

void PrototypeDesigner::design()
{
    if (mPrototypeMode == kLowPass) {
        switch (mApproximationMethod) {
        case kButterworth:
        case kChebyshev:
        case kInverseChebyshev:
            designWithLibrary();
            break;
        case kElliptic:
            makeEllipticLowpass();
            break;
        default:
            break;
        }
    }
    mDirty = false;
}

void PrototypeDesigner::designWithLibrary()
{
    mLibraryDesigner.setOrder(mOrder);
    mLibraryDesigner.setApproximationMethod(mApproximationMethod);
    mLibraryDesigner.setPrototypeMode(tavic2::PrototypeDesigner::kLowPass);
    mLibraryDesigner.setPassBandRipple(mPassbandRippleDb);
    mLibraryDesigner.setStopBandRejection(mStopbandRejectionDb);
    mLibraryDesigner.getPolesAndZeros(mPoles, mZeros);
    mFinitePoles = mOrder;
    mFiniteZeros = mApproximationMethod == kInverseChebyshev ? mOrder - mOddFlag : 0;
}

void PrototypeDesigner::makeEllipticLowpass()
{
    const int order = mOrder;
    mFinitePoles = order;
    mFiniteZeros = order - mOddFlag;

    const double gp = std::pow(10.0, -mPassbandRippleDb / 20.0);
    const double gs = std::pow(10.0, -mStopbandRejectionDb / 20.0);
    const double ep = std::sqrt(1.0 / (gp * gp) - 1.0);
    const double es = std::sqrt(1.0 / (gs * gs) - 1.0);
    const double k1 = ep / es;

    // The selectivity modulus k from the degree equation.
    double k = 0.0;
    // A ripple of 0.1 dB and a rejection of 96 dB give ep of about 0.1526, es of about 63096 and
    // k1 of about 2.4e-6, which takes the other branch. For smaller k1, 1 - k1 * k1 would round
    // away too much of k1, so k comes from a series instead.
    if (k1 < 0.000001) {
        double K = 0.0;
        double Kprime = 0.0;
        ellipticIntegral(k1, &K, &Kprime, kSteps);
        // q is the nome of k1, and its root of degree order is the nome of k, from which the two
        // truncated sums recover k.
        const double q = std::exp(-kPi * Kprime / K);
        const double g = std::pow(q, 1.0 / order);
        double numerator = 1.0;
        double denominator = 0.0;
        for (int m = 1; m <= 7; ++m) {
            numerator += std::pow(g, m * (m + 1));
            denominator += std::pow(g, m * m);
        }
        denominator = 1.0 + 2.0 * denominator;
        const double ratio = numerator / denominator;
        k = 4.0 * std::sqrt(g) * ratio * ratio;
    } else {
        const double k1Prime = std::sqrt(1.0 - k1 * k1);
        double product = 1.0;
        for (int i = 1; i <= mPolePairs; ++i) {
            product *= snC(Complex((2.0 * i - 1.0) / order), k1Prime).real();
        }
        const double kPrime = std::pow(k1Prime, order) * std::pow(product, 4.0);
        k = std::sqrt(1.0 - kPrime * kPrime);
    }
    mSelectivityModulus = k;

    // This shift takes the poles off the imaginary axis; with nu = 0, j * cdC would be purely
    // imaginary.
    const double nu = asnC(Complex(0.0, 1.0 / ep), k1).imaginary() / order;
    const Complex j(0.0, 1.0);
    // The middle root of an odd order lies at u = 1, where cd is 0, so its zero goes to infinity
    // instead of being divided out below.
    if (mOddFlag) {
        mPoles[mPolePairs] = j * snC(Complex(0.0, nu), k);
        mZeros[mPolePairs] = Complex::infinity();
    }
    for (int i = 0; i < mPolePairs; ++i) {
        // Order 12 gives u = 1/12, 3/12 .. 11/12. As u stays below 1, zeta lies between 0 and 1
        // and each zero falls beyond the stop-band edge 1/k.
        const double u = (2.0 * i + 1.0) / order;
        const Complex zeta = cdC(Complex(u), k);
        mZeros[i] = j / (Complex(k) * zeta);
        mPoles[i] = j * cdC(Complex(u, -nu), k);
    }
    // Cleared here too because this method is public: after a direct call, getPolesAndZeros copies
    // these roots without designing again.
    mDirty = false;
}

}   // namespace tavic
