// Analog low-pass prototypes: Butterworth, Chebyshev and inverse Chebyshev from the DSP library's
// designer, and the elliptic (Cauer) design through Jacobi elliptic functions.
#pragma once

#include "Complex.h"
#include "tavic2/PrototypeDesigner.h"

namespace tavic {

// Keeps one pole and one zero of each conjugate pair (index 0 .. L-1) and, for an odd order
// N = 2L + 1, the real pole with an infinite zero at index L. The pass-band edge is 1 rad/s.
// Setters only mark the design dirty; getPolesAndZeros designs when needed. Cheap enough to run
// per sample (no allocation), but not thread-safe: one owner at a time.
class PrototypeDesigner
{
public:
    enum ApproximationMethod : int
    {
        kButterworth = 1,
        kChebyshev = 2,
        kInverseChebyshev = 3,
        kElliptic = 4
    };
    enum PrototypeMode : int
    {
        kLowPass = 1
    };
    static constexpr int kMaxStoredRoots = 13;
    static constexpr int kMaxOrder = 2 * kMaxStoredRoots;

    PrototypeDesigner();   // designs once (Butterworth, order 2) and leaves the design clean
    ~PrototypeDesigner() = default;

    // Orders of 0 or less, above kMaxOrder, or equal to the current one are ignored.
    void setOrder(int order);
    void setApproximationMethod(int method);
    // Negative values are ignored.
    void setPassbandRipple(double rippleDb);
    void setStopbandRejection(double rejectionDb);

    // Designs when dirty, then copies L + r poles and L + r zeros.
    void getPolesAndZeros(Complex* poles, Complex* zeros);
    // The elliptic design of the current order, ripple and rejection.
    void makeEllipticLowpass();

    int getOrder() const { return mOrder; }
    int getApproximationMethod() const { return mApproximationMethod; }
    double getPassbandRipple() const { return mPassbandRippleDb; }
    double getStopbandRejection() const { return mStopbandRejectionDb; }
    int getNumberOfFinitePoles() const { return mFinitePoles; }
    int getNumberOfFiniteZeros() const { return mFiniteZeros; }
    bool isDirty() const { return mDirty; }
    // The selectivity modulus of the last elliptic design (stop-band edge 1/k rad/s).
    double getSelectivityModulus() const { return mSelectivityModulus; }

private:
    void design();
    void designWithLibrary();

    int mOrder = 2;
    int mApproximationMethod = kButterworth;
    int mPrototypeMode = kLowPass;
    double mPassbandRippleDb = 3.0102999566398125;   // 10 log10(2)
    double mStopbandRejectionDb = 60.0;
    int mPolePairs = 1;   // L
    int mOddFlag = 0;     // r
    int mFinitePoles = 2;
    int mFiniteZeros = 0;
    Complex mZeros[kMaxStoredRoots];
    Complex mPoles[kMaxStoredRoots];
    bool mDirty = false;
    double mSelectivityModulus = 0.0;
    tavic2::PrototypeDesigner mLibraryDesigner;
};

}   // namespace tavic
