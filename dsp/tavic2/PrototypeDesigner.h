// Analog prototype roots: normalised low-pass and low-shelving Butterworth and Chebyshev designs.
#pragma once

#include "Complex.h"

namespace tavic2 {

// Keeps one root of each conjugate pair (index 0 .. L-1) and, for an odd order N = 2L + 1, the real
// root at index L. Roots are recalculated only when a setter changed a value since the last call.
// Cheap to construct; used on the stack for one design. Not thread-safe.
class PrototypeDesigner
{
public:
    enum ApproximationMethod : int
    {
        kButterworth = 1,
        kChebyshev = 2,
        kInverseChebyshev = 3
    };
    enum PrototypeMode : int
    {
        kLowPass = 1,
        kLowShelving = 2
    };
    static constexpr int kMaxStoredRoots = 13;
    static constexpr int kMaxOrder = 2 * kMaxStoredRoots;   // higher orders would overrun the root arrays

    PrototypeDesigner();

    void setOrder(int order);   // 1 .. kMaxOrder; others are ignored
    void setApproximationMethod(int method);
    void setPrototypeMode(int mode);   // kLowPass or kLowShelving; others are ignored
    void setGain(double gainDb);
    void setReferenceGain(double referenceGainDb);   // minus infinity selects the low-pass forms
    // Chebyshev pass-band ripple and inverse Chebyshev stop-band rejection; negative values are ignored.
    void setPassBandRipple(double rippleDb);
    void setStopBandRejection(double rejectionDb);

    int getOrder() const { return mOrder; }
    int getApproximationMethod() const { return mApproximationMethod; }
    double getPassBandRippleDb() const { return mPassBandRippleDb; }
    double getStopBandRejectionDb() const { return mStopBandRejectionDb; }
    double getPassBandRatio() const { return mPassBandRatio; }
    double getStopBandRatio() const { return mStopBandRatio; }

    // Copies L + r poles and L + r zeros (infinite zeros stand for zeros at infinity).
    void getPolesAndZeros(Complex* poles, Complex* zeros);

private:
    void recalculate();
    void designButterworthLowPass();
    void designChebyshevLowPass();
    void designInverseChebyshevLowPass();
    void designButterworthLowShelf();
    void designChebyshevLowShelf();
    void designInverseChebyshevLowShelf();
    double angleOfPair(int index) const;

    int mOrder = 2;
    int mApproximationMethod = kButterworth;
    int mPrototypeMode = kLowPass;
    double mPassBandRippleDb = 3.0102999566398125;
    double mStopBandRejectionDb = 60.0;
    double mGainDb = 0.0;
    double mReferenceGainDb = 0.0;
    double mPassBandRatio = 0.95;
    double mStopBandRatio = 0.05;
    int mPolePairs = 1;
    int mOddFlag = 0;
    Complex mZeros[kMaxStoredRoots];
    Complex mPoles[kMaxStoredRoots];
    bool mNeedsRecalculation = true;
};

}   // namespace tavic2
