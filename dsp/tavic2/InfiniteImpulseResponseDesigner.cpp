// Prototype, frequency transformation, bilinear transform and stage normalisation.
#include "InfiniteImpulseResponseDesigner.h"

#include "FilterCoefficientConverter.h"
#include "PoleZeroConverter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavic2 {

namespace {

// Turns filter settings into biquad coefficients. Analog prototype roots for a unit cut-off are
// scaled or split to prewarped frequencies, mapped into the z-plane, paired into stages and
// finally normalised in gain. getBiquadCascadeCoefficients drives the whole chain;
// getPolesAndZeros ends at the digital roots. Mode, order and gain are handed to the prototype at
// design time, so the setters can be called in any order.
constexpr double kPi = 3.14159265358979323846;
// Shelf and peak gains this close to 0 dB count as flat. At exactly 0 dB the prototype's shelf
// formulas would divide zero by zero.
constexpr double kBypassGainDb = 0.001;

}   // namespace

InfiniteImpulseResponseDesigner::InfiniteImpulseResponseDesigner()
{
    // The band edges have no initialisers of their own; this call gives them their first values.
    setFrequency(mFrequency);
    mPrototype.setApproximationMethod(PrototypeDesigner::kButterworth);
    mPrototype.setOrder(mPrototypeOrder);
}

void InfiniteImpulseResponseDesigner::setFrequency(double hz)
{
    mFrequency = hz;
    // The edges lie evenly around hz on a logarithmic scale: 1000 Hz with one octave gives about
    // 707.1 and 1414.2 Hz. They are clamped only at design time, because the limit depends on the
    // sample rate.
    mLowerEdgeHz = hz / std::pow(2.0, mBandwidthOctaves / 2.0);
    mUpperEdgeHz = mLowerEdgeHz * std::pow(2.0, mBandwidthOctaves);
}

void InfiniteImpulseResponseDesigner::setPrototypeOrder(int order)
{
    // The upper bound also protects the fixed-size root arrays of the design methods.
    if (order > 0 && order <= PrototypeDesigner::kMaxOrder) {
        mPrototypeOrder = order;
    }
}

void InfiniteImpulseResponseDesigner::setApproximationMethod(int method)
{
    mPrototype.setApproximationMethod(method);
}

void InfiniteImpulseResponseDesigner::setMode(int mode)
{
    if (mode >= kBypass && mode <= kPeak) {
        mMode = mode;
    }
}

void InfiniteImpulseResponseDesigner::setSampleRate(double rate)
{
    if (rate > 0.0) {
        mSampleRate = rate;
    }
}

int InfiniteImpulseResponseDesigner::getDigitalOrder() const
{
    // A band transformation splits each root in two, so a third-order peak has 6 digital roots and
    // 3 stages.
    return isBandMode() ? 2 * mPrototypeOrder : mPrototypeOrder;
}

bool InfiniteImpulseResponseDesigner::usesShelvingPrototype() const
{
    return mMode == kBypass || mMode == kLowShelf || mMode == kHighShelf || mMode == kPeak;
}

double InfiniteImpulseResponseDesigner::clampedFrequency(double hz) const
{
    // Written so that a NaN frequency also ends up in range.
    const double highest = kMaxFrequencyRatio * mSampleRate;
    if (!(hz >= kMinFrequencyHz)) {
        return kMinFrequencyHz;
    }
    return std::min(hz, highest);
}

void InfiniteImpulseResponseDesigner::bandEdges(double& lowerHz, double& upperHz) const
{
    upperHz = clampedFrequency(mUpperEdgeHz);
    // Two edges above the limit would clamp to the same value and leave a band of zero width. At
    // 44100 Hz both would become 22027.95 Hz; the factor moves the lower one to about 22005.92 Hz.
    lowerHz = std::min(0.999 * upperHz, clampedFrequency(mLowerEdgeHz));
}

void InfiniteImpulseResponseDesigner::getPolesAndZeros(Complex* poles, Complex* zeros)
{
    const double fs = mSampleRate;
    // The bilinear transform compresses the frequency axis by an arctangent; this tangent cancels
    // that at the design frequency. A quarter of the sample rate gives tan(pi / 4) = 1, hence 2 fs
    // radians per second.
    auto prewarp = [fs](double hz) { return 2.0 * fs * std::tan(kPi * hz / fs); };

    mPrototype.setPrototypeMode(usesShelvingPrototype() ? PrototypeDesigner::kLowShelving
                                                        : PrototypeDesigner::kLowPass);
    mPrototype.setOrder(mPrototypeOrder);
    mPrototype.setGain(mGainDb);
    // Relies on the enum keeping low-pass, high-pass, band-pass and band-reject next to each
    // other.
    const bool lowPassForms = mMode >= kLowPass && mMode <= kBandReject;
    // Minus infinity dB is a linear gain of 0, which selects the low-pass formulas; shelves and
    // peaks rest on 0 dB.
    mPrototype.setReferenceGain(lowPassForms ? -std::numeric_limits<double>::infinity() : 0.0);

    // A high shelf moves the prototype's ripple band to the other side, so the two Chebyshev kinds
    // trade places for it.
    const int method = mPrototype.getApproximationMethod();
    const bool swapsMethod = mMode == kHighShelf && (method == PrototypeDesigner::kChebyshev ||
                                                     method == PrototypeDesigner::kInverseChebyshev);
    if (swapsMethod) {
        mPrototype.setApproximationMethod(method == PrototypeDesigner::kChebyshev
                                              ? PrototypeDesigner::kInverseChebyshev
                                              : PrototypeDesigner::kChebyshev);
    }
    Complex storedPoles[PrototypeDesigner::kMaxStoredRoots];
    Complex storedZeros[PrototypeDesigner::kMaxStoredRoots];
    mPrototype.getPolesAndZeros(storedPoles, storedZeros);
    if (swapsMethod) {
        // The caller's method must come back: the stage gain is chosen from it later, and the next
        // design would otherwise swap from the wrong starting point.
        mPrototype.setApproximationMethod(method);
    }

    const int order = mPrototypeOrder;
    Complex prototypePoles[PrototypeDesigner::kMaxOrder];
    Complex prototypeZeros[PrototypeDesigner::kMaxOrder];
    // The prototype stores one root per conjugate pair, while the converters expect both side by
    // side and a real root last. For order 5, stored roots 0 and 1 fill entries 0 to 3 and stored
    // root 2 becomes entry 4.
    for (int i = 0; i < order / 2; ++i) {
        prototypePoles[2 * i] = storedPoles[i];
        prototypePoles[2 * i + 1] = storedPoles[i].getConjugate();
        prototypeZeros[2 * i] = storedZeros[i];
        prototypeZeros[2 * i + 1] =
            storedZeros[i].isInfinite() ? storedZeros[i] : storedZeros[i].getConjugate();
    }
    if (order % 2 != 0) {
        prototypePoles[order - 1] = storedPoles[order / 2];
        prototypeZeros[order - 1] = storedZeros[order / 2];
    }

    if (isBandMode()) {
        double lowerHz, upperHz;
        bandEdges(lowerHz, upperHz);
        const double wl = prewarp(lowerHz);
        const double wu = prewarp(upperHz);
        if (mMode == kBandReject) {
            PoleZeroConverter::sPlanePrototypeToBandreject(prototypePoles, prototypeZeros, poles, zeros,
                                                           order, wl, wu);
        } else {
            // A peak comes here too: the band-pass transformation moves the shelf's gain from 0 Hz
            // to the band centre.
            PoleZeroConverter::sPlanePrototypeToBandpass(prototypePoles, prototypeZeros, poles, zeros, order,
                                                         wl, wu);
        }
    } else {
        const double w = prewarp(clampedFrequency(mFrequency));
        if (mMode == kHighPass) {
            PoleZeroConverter::sPlanePrototypeToHighpass(prototypePoles, prototypeZeros, poles, zeros, order,
                                                         w);
        } else if (mMode == kHighShelf) {
            // This call exchanges poles and zeros. For Butterworth roots, a gain of G at 0 Hz over
            // 1 at the top becomes 1 / G over 1, and normalising to 1 at w = 0 then leaves G at
            // the top.
            PoleZeroConverter::sPlanePrototypeToHighShelv(prototypePoles, prototypeZeros, poles, zeros, order,
                                                          w);
        } else {
            PoleZeroConverter::sPlanePrototypeToLowpass(prototypePoles, prototypeZeros, poles, zeros, order,
                                                        w);
        }
    }
    const int digitalOrder = getDigitalOrder();
    // Works in place on all roots, including the doubled set of a band mode. No gain is requested
    // because the stages are normalised afterwards.
    PoleZeroConverter::bilinearAnalogToDigital(poles, digitalOrder, zeros, digitalOrder, fs, nullptr);
}

void InfiniteImpulseResponseDesigner::getBiquadCascadeCoefficients(double* b0, double* b1, double* b2,
                                                                   double* a1, double* a2)
{
    const bool gainIsFlat = std::fabs(mGainDb) <= kBypassGainDb;
    // Leaves before any design work, with a single stage that passes its input through unchanged.
    if (mMode == kBypass || (usesShelvingPrototype() && gainIsFlat)) {
        b0[0] = 1.0;
        b1[0] = b2[0] = a1[0] = a2[0] = 0.0;
        return;
    }

    Complex poles[kMaxDigitalOrder];
    Complex zeros[kMaxDigitalOrder];
    getPolesAndZeros(poles, zeros);
    const int digitalOrder = getDigitalOrder();
    FilterCoefficientConverter::polesAndZerosToBiquadCascade(poles, zeros, digitalOrder, b0, b1, b2, a1, a2);

    // Each stage is normalised where its response is known and not zero. A high-pass has its zeros
    // at z = 1, so measuring it at w = 0 would divide by a zero magnitude; it uses the Nyquist
    // frequency, as does the low shelf, whose gain sits at 0 Hz.
    double w = 0.0;
    if (mMode == kHighPass || mMode == kLowShelf) {
        w = kPi;
    } else if (mMode == kBandPass) {
        double lowerHz, upperHz;
        bandEdges(lowerHz, upperHz);
        const double wl = 2.0 * kPi * lowerHz / mSampleRate;
        const double wu = 2.0 * kPi * upperHz / mSampleRate;
        // The band centre is the geometric mean of the prewarped edges, taken back to a digital
        // frequency. The plain mean of the edges in Hz would miss the point the transformation
        // centres on.
        w = 2.0 * std::atan(std::sqrt(std::tan(wl / 2.0) * std::tan(wu / 2.0)));
    }

    const int stages = getNumStages();
    const int method = mPrototype.getApproximationMethod();
    const bool evenOrder = mPrototypeOrder % 2 == 0;
    // Every stage gets this same gain, so the cascade's gain at w is its power by the number of
    // stages.
    double stageGain = 1.0;
    if (usesShelvingPrototype() && method == PrototypeDesigner::kInverseChebyshev && evenOrder) {
        stageGain = std::pow(10.0, (1.0 - mPrototype.getPassBandRatio()) * mGainDb / (20.0 * stages));
    } else if (!usesShelvingPrototype() && method == PrototypeDesigner::kChebyshev && evenOrder) {
        // An even-order Chebyshev response starts at the bottom of its ripple.
        const double rippleGain = std::pow(10.0, -mPrototype.getPassBandRippleDb() / 20.0);
        // The exponent is one over the stage count, so the stages multiply to one rippleGain:
        // order 4 has 2 low-pass stages at power 2/4, or 4 band-pass stages at power 1/4.
        stageGain = std::pow(rippleGain, isBandMode() ? 1.0 / mPrototypeOrder : 2.0 / mPrototypeOrder);
    }
    FilterCoefficientConverter::normalizeBiquadStages(b0, b1, b2, a1, a2, w, stages, stageGain);
}

}   // namespace tavic2
