// Design and state handling of the one-channel Linkwitz-Riley crossover.
#include "tavic2/LinkwitzRileyCrossOver.h"

#include "tavic2/InfiniteImpulseResponseDesigner.h"

#include <algorithm>
#include <cmath>

namespace tavic2 {

namespace {

// The designer's prototypes stop at this order; a larger maximum could never be designed.
int usableMaxOrder(int maxOrder)
{
    // A maximum of 0 or less becomes 1, so at least one stage exists.
    return std::clamp(maxOrder, 1, PrototypeDesigner::kMaxOrder);
}

// Room for ceil(maxOrder / 2) stages, so an odd maximum order still fits its first-order section.
int stagesFor(int maxOrder)
{
    // Order 5 gives 3 stages, order 4 gives 2. Clamping here as well keeps the stage count in line
    // with mMaxOrder.
    return (usableMaxOrder(maxOrder) + 1) / 2;
}

}   // namespace

// mOrder is computed from mMaxOrder, so mMaxOrder has to be declared before it. The starting order
// of 2 corresponds to 24 dB per octave.
LinkwitzRileyCrossOver::LinkwitzRileyCrossOver(int maxOrder)
    : mMaxOrder(usableMaxOrder(maxOrder)), mFirstLowPass(stagesFor(maxOrder)),
      mSecondLowPass(stagesFor(maxOrder)), mAllpass(stagesFor(maxOrder)), mOrder(std::min(mMaxOrder, 2))
{
    redesign();
}

void LinkwitzRileyCrossOver::setSampleRate(double rate)
{
    if (!(rate > 0.0) || !std::isfinite(rate) || rate == mSampleRate) {
        return;
    }
    mSampleRate = rate;
    redesign();
}

void LinkwitzRileyCrossOver::setCrossoverFrequency(double hz)
{
    mFrequencyHz = hz;
    redesign();
}

void LinkwitzRileyCrossOver::setSlope(int dBPerOctave)
{
    // Two equal low-passes of order n fall by 12n dB per octave together, so 24 gives order 2 and
    // 48 order 4. Division rounds down: 30 also gives 2, while 6 gives 0 and leaves the order as
    // it was.
    const int order = dBPerOctave / 12;
    if (order >= 1 && order <= mMaxOrder) {
        mOrder = order;
    }
    redesign();
}

void LinkwitzRileyCrossOver::copyDesignFrom(LinkwitzRileyCrossOver& other)
{
    // The cascades are sized by the maximum order, so only crossovers with the same maximum
    // exchange designs.
    if (&other == this || other.mMaxOrder != mMaxOrder) {
        return;
    }
    // The settings are copied along with the coefficients so that a later setter redesigns from
    // the same values.
    mSampleRate = other.mSampleRate;
    mFrequencyHz = other.mFrequencyHz;
    mOrder = other.mOrder;
    mFirstLowPass.copySettingsFrom(&other.mFirstLowPass);
    mSecondLowPass.copySettingsFrom(&other.mSecondLowPass);
    mAllpass.copySettingsFrom(&other.mAllpass);
}

void LinkwitzRileyCrossOver::resetBuffers()
{
    mFirstLowPass.reset();
    mSecondLowPass.reset();
    mAllpass.reset();
}

void LinkwitzRileyCrossOver::resetNonFiniteState()
{
    mFirstLowPass.resetIfNotFinite();
    mSecondLowPass.resetIfNotFinite();
    mAllpass.resetIfNotFinite();
}

void LinkwitzRileyCrossOver::redesign()
{
    InfiniteImpulseResponseDesigner designer;
    designer.setSampleRate(mSampleRate);
    designer.setApproximationMethod(PrototypeDesigner::kButterworth);
    designer.setPrototypeOrder(mOrder);
    designer.setFrequency(mFrequencyHz);
    designer.setMode(InfiniteImpulseResponseDesigner::kLowPass);
    // The order is set before the designer writes the coefficients straight into the cascade's
    // arrays.
    mFirstLowPass.setOrder(mOrder);
    designer.getBiquadCascadeCoefficients(mFirstLowPass.b0(), mFirstLowPass.b1(), mFirstLowPass.b2(),
                                          mFirstLowPass.a1(), mFirstLowPass.a2());
    // Two identical Butterworth low-passes in series form the Linkwitz-Riley low-pass, each about
    // 3 dB down at the crossover frequency and 6 dB together. The allpass starts from the same
    // sections, so it has to be copied before it is converted.
    mSecondLowPass.copySettingsFrom(&mFirstLowPass);
    mAllpass.copySettingsFrom(&mFirstLowPass);
    mAllpass.turnIntoAllpass();
}

}   // namespace tavic2
