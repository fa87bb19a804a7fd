// Second channel state of the stereo biquad cascade.
#include "BiquadCascadeStereo.h"

#include <algorithm>

namespace tavic2 {

// The base is constructed first, so mMaxStages already holds the resolved maximum when the arrays
// are sized. Both channels share the base's coefficients.
BiquadCascadeStereo::BiquadCascadeStereo(int maxStages)
    : BiquadCascade(maxStages), mX1Right(new double[mMaxStages]()), mX2Right(new double[mMaxStages]()),
      mY1Right(new double[mMaxStages]()), mY2Right(new double[mMaxStages]())
{}

BiquadCascadeStereo::~BiquadCascadeStereo() = default;

void BiquadCascadeStereo::reset()
{
    BiquadCascade::reset();
    std::fill_n(mX1Right.get(), mMaxStages, 0.0);
    std::fill_n(mX2Right.get(), mMaxStages, 0.0);
    std::fill_n(mY1Right.get(), mMaxStages, 0.0);
    std::fill_n(mY2Right.get(), mMaxStages, 0.0);
}

// resetIfNotFinite() calls this virtually, so a bad value in either channel clears the state of
// both.
bool BiquadCascadeStereo::hasFiniteState() const
{
    return BiquadCascade::hasFiniteState() &&
           isStateFinite(mX1Right.get(), mX2Right.get(), mY1Right.get(), mY2Right.get(), mNumStages);
}

}   // namespace tavic2
