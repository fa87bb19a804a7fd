// CRouteFader: hold, linear cross-fade and the per-sample mix of two routes.
#include "CRouteFader.h"

#include <algorithm>

void CRouteFader::setLengths(int holdSamples, int fadeSamples)
{
    mHoldSamples = std::max(holdSamples, 0);
    mStep = 1.0f / static_cast<float>(std::max(fadeSamples, 1));
    mHoldRemaining = std::min(mHoldRemaining, mHoldSamples);
}

bool CRouteFader::takeRequest()
{
    const bool wanted = mRequested.load(std::memory_order_relaxed);
    if (wanted == mTarget) {
        return false;
    }
    // The route switched to was at rest when it was neither wanted nor heard at all.
    const bool wasAtRest = wanted ? mWeight == 0.0f : mWeight == 1.0f;
    mTarget = wanted;
    mHoldRemaining = wasAtRest ? mHoldSamples : 0;
    return wasAtRest;
}

void CRouteFader::settle()
{
    mTarget = mRequested.load(std::memory_order_relaxed);
    mWeight = mTarget ? 1.0f : 0.0f;
    mHoldRemaining = 0;
}

void CRouteFader::mix(float* const* first, float* const* second, float* const* out, int frames)
{
    const float target = mTarget ? 1.0f : 0.0f;
    for (int i = 0; i < frames; ++i) {
        if (mHoldRemaining > 0) {
            --mHoldRemaining;
        } else if (mWeight < target) {
            mWeight = std::min(mWeight + mStep, target);
        } else if (mWeight > target) {
            mWeight = std::max(mWeight - mStep, target);
        }
        // A route that is not heard at all contributes nothing, not even a NaN it may carry. Both
        // channels are read before either is written: they may share one buffer (a mono host bus).
        const float firstLeft = first[0][i], firstRight = first[1][i];
        const float secondLeft = second[0][i], secondRight = second[1][i];
        if (mWeight == 0.0f) {
            out[0][i] = firstLeft;
            out[1][i] = firstRight;
        } else if (mWeight == 1.0f) {
            out[0][i] = secondLeft;
            out[1][i] = secondRight;
        } else {
            out[0][i] = firstLeft * (1.0f - mWeight) + secondLeft * mWeight;
            out[1][i] = firstRight * (1.0f - mWeight) + secondRight * mWeight;
        }
    }
}
