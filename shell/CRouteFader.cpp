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
        // A route that is not heard at all contributes nothing, not even a NaN it may carry.
        for (int c = 0; c < 2; ++c) {
            if (mWeight == 0.0f) {
                out[c][i] = first[c][i];
            } else if (mWeight == 1.0f) {
                out[c][i] = second[c][i];
            } else {
                out[c][i] = first[c][i] * (1.0f - mWeight) + second[c][i] * mWeight;
            }
        }
    }
}
