// Elliptic sub-band low-pass: prototype at construction, per-factor coefficients.
#include "EllipticSubBandFilter.h"

#include "FilterCoefficientConverter.h"
#include "PoleZeroMapper.h"
#include "PrototypeDesigner.h"

#include <cmath>

namespace tavic {

namespace {

// The elliptic prototype is designed once in the constructor, and for each requested factor its
// roots are copied and turned into six biquad stages: scaled to the pre-warped cutoff, mapped to
// the z-plane, paired into coefficients, then normalised. The steps must run in this order, since
// the mapping works in place on the copies.
constexpr double kPi = 3.14159265358979323846;

}   // namespace

EllipticSubBandFilter::EllipticSubBandFilter() : BiquadCascade(kDefaultMaxStages)
{
    mNumStages = kStages;
    PrototypeDesigner designer;
    designer.setApproximationMethod(PrototypeDesigner::kElliptic);
    designer.setOrder(kOrder);
    designer.setPassbandRipple(kPassbandRippleDb);
    designer.setStopbandRejection(kStopbandRejectionDb);
    designer.getPolesAndZeros(mPrototypePoles, mPrototypeZeros);
    reset();
}

EllipticSubBandFilter::~EllipticSubBandFilter() = default;

void EllipticSubBandFilter::reset()
{
    mCurrentFactor = mPendingFactor;
    // With both factors now equal no glide would start, so clearing this flag is what makes
    // glideOneStep compute coefficients again.
    mHasDesign = false;
    BiquadCascade::reset();
}

void EllipticSubBandFilter::__update_coefs(double factor)
{
    // Set before the early return, so that pass-through also counts as a design and is not
    // repeated for every sample.
    mHasDesign = true;
    if (factor <= 1.0) {
        initBiquadCoeffs();
        return;
    }
    mCurrentFactor = factor;
    Complex poles[kStages];
    Complex zeros[kStages];
    for (int i = 0; i < kStages; ++i) {
        poles[i] = mPrototypePoles[i];
        zeros[i] = mPrototypeZeros[i];
    }
    // Pre-warped analog edge of the digital pass-band edge 0.9 x 22050 / f Hz.
    const double cutoff = 2.0 * kSampleRate * std::tan(0.9 * kPi / factor / 2.0);
    // For f = 2 the tangent of 0.225 pi is about 0.854, which gives a cutoff near 75330 rad/s.
    PoleZeroMapper::prototypeToAnalogLowpass(poles, kStages, zeros, kStages, nullptr, cutoff);
    PoleZeroMapper::bilinearAnalogToDigital(poles, kStages, zeros, kStages, kSampleRate, nullptr);
    FilterCoefficientConverter::polesAndZerosToBiquadCascade(
        poles, kStages, zeros, kStages, mB0.get(), mB1.get(), mB2.get(), mA1.get(), mA2.get(), false);
    FilterCoefficientConverter::normalizeBiquadStages(mB0.get(), mB1.get(), mB2.get(), mA1.get(), mA2.get(),
                                                      0.0, kStages, 1.0);
}

}   // namespace tavic
