// Allocation, pass-through coefficients and state reset of the biquad cascade.
#include "BiquadCascade.h"

#include <algorithm>

namespace tavic {

namespace {

std::unique_ptr<double[]> zeroedArray(int count)
{
    return std::make_unique<double[]>(static_cast<size_t>(count));   // value-initialised: zeros
}

}   // namespace

BiquadCascade::BiquadCascade(int maxStages)
    : mNumStages(maxStages > 0 ? maxStages : kDefaultMaxStages), mMaxStages(mNumStages)
{
    mA1 = zeroedArray(mMaxStages);
    mA2 = zeroedArray(mMaxStages);
    mB0 = zeroedArray(mMaxStages);
    mB1 = zeroedArray(mMaxStages);
    mB2 = zeroedArray(mMaxStages);
    mX1 = zeroedArray(mMaxStages);
    mX2 = zeroedArray(mMaxStages);
    mY1 = zeroedArray(mMaxStages);
    mY2 = zeroedArray(mMaxStages);
    initBiquadCoeffs();
}

BiquadCascade::~BiquadCascade() = default;

void BiquadCascade::reset()
{
    std::fill(mX1.get(), mX1.get() + mMaxStages, 0.0);
    std::fill(mX2.get(), mX2.get() + mMaxStages, 0.0);
    std::fill(mY1.get(), mY1.get() + mMaxStages, 0.0);
    std::fill(mY2.get(), mY2.get() + mMaxStages, 0.0);
}

void BiquadCascade::initBiquadCoeffs()
{
    std::fill(mB0.get(), mB0.get() + mMaxStages, 1.0);
    std::fill(mB1.get(), mB1.get() + mMaxStages, 0.0);
    std::fill(mB2.get(), mB2.get() + mMaxStages, 0.0);
    std::fill(mA1.get(), mA1.get() + mMaxStages, 0.0);
    std::fill(mA2.get(), mA2.get() + mMaxStages, 0.0);
}

}   // namespace tavic
