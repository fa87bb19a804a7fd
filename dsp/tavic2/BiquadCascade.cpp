// Coefficient and state bookkeeping of the biquad cascade.
#include "BiquadCascade.h"

#include <algorithm>
#include <cmath>

namespace tavic2 {

BiquadCascade::BiquadCascade(int maxStages)
    : mNumStages(maxStages > 0 ? maxStages : kDefaultMaxStages), mMaxStages(mNumStages),
      mA1(new double[mMaxStages]()), mA2(new double[mMaxStages]()), mB0(new double[mMaxStages]()),
      mB1(new double[mMaxStages]()), mB2(new double[mMaxStages]()), mX1(new double[mMaxStages]()),
      mX2(new double[mMaxStages]()), mY1(new double[mMaxStages]()), mY2(new double[mMaxStages]())
{
    std::fill_n(mB0.get(), mMaxStages, 1.0);
}

BiquadCascade::~BiquadCascade() = default;

void BiquadCascade::setOrder(int order)
{
    // Truncating division: orders 0 and -1 give 0 stages, other negative orders a negative count.
    const int stages = (order % 2 == 0) ? order / 2 : (order + 1) / 2;
    if (stages >= 0 && stages <= mMaxStages) {
        mNumStages = stages;
    }
}

void BiquadCascade::copySettingsFrom(const BiquadCascade* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    if (other->mNumStages >= 0 && other->mNumStages <= mMaxStages) {
        mNumStages = other->mNumStages;
    }
    // Our count never exceeds the other's maximum when it was just taken from it; when ours was
    // kept, copy no more stages than the other one has.
    const int count = std::min(mNumStages, other->mMaxStages);
    for (int i = 0; i < count; ++i) {
        mA1[i] = other->mA1[i];
        mA2[i] = other->mA2[i];
        mB0[i] = other->mB0[i];
        mB1[i] = other->mB1[i];
        mB2[i] = other->mB2[i];
    }
}

void BiquadCascade::turnIntoAllpass()
{
    for (int i = 0; i < mNumStages; ++i) {
        const double a1 = mA1[i];
        const double a2 = mA2[i];
        double b0, b1, b2;
        if (a2 != 0.0) {
            b0 = a2;
            b1 = a1;
            b2 = 1.0;
        } else {
            b0 = a1;
            b1 = 1.0;
            b2 = 0.0;
        }
        const double numeratorAtDc = b0 + b1 + b2;
        const double denominatorAtDc = 1.0 + a1 + a2;
        const double scale = std::sqrt((denominatorAtDc * denominatorAtDc) / (numeratorAtDc * numeratorAtDc));
        mB0[i] = b0 * scale;
        mB1[i] = b1 * scale;
        mB2[i] = b2 * scale;
    }
}

void BiquadCascade::reset()
{
    std::fill_n(mX1.get(), mMaxStages, 0.0);
    std::fill_n(mX2.get(), mMaxStages, 0.0);
    std::fill_n(mY1.get(), mMaxStages, 0.0);
    std::fill_n(mY2.get(), mMaxStages, 0.0);
    mCleared = true;
}

bool BiquadCascade::hasFiniteState() const
{
    return isStateFinite(mX1.get(), mX2.get(), mY1.get(), mY2.get(), mNumStages);
}

bool BiquadCascade::resetIfNotFinite()
{
    if (hasFiniteState()) {
        return false;
    }
    reset();
    return true;
}

bool BiquadCascade::isStateFinite(const double* x1, const double* x2, const double* y1, const double* y2,
                                  int count)
{
    // One NaN or infinity makes the sum NaN or infinite; so would state near the overflow limit,
    // which only a filter that blew up holds, and which is as well reset.
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        sum += (x1[i] + x2[i]) + (y1[i] + y2[i]);
    }
    return std::isfinite(sum);
}

}   // namespace tavic2
