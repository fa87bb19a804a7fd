// Settings of the reverb's multi-tap delay.
#include "TabDelay.h"

#include "RingCopy.h"

#include <algorithm>

namespace Hallora {

TabDelay::TabDelay()
{
    clearBuffer();
}

void TabDelay::setTime(int tap, int samples)
{
    if (tap >= 0 && tap < kMaxTaps && samples >= 0 && samples < kRingLength) {
        mTime[tap] = samples;
    }
}

void TabDelay::setFeedback(int tap, float gain)
{
    if (tap >= 0 && tap < kMaxTaps) {
        mGain[tap] = gain;
    }
}

void TabDelay::processBlock(float* samples, int n)
{
    const bool tapsActive = mAmount >= 1 && mAmount <= kMaxTaps;
    bool readsBeforeBlock = n <= kMaxBlock;
    for (int k = 0; tapsActive && k < mAmount; ++k) {
        // A tap reads what lay in the ring before this block when it reaches n or more samples
        // back, or when it reads the slot about to be overwritten (time 0).
        readsBeforeBlock = readsBeforeBlock && (mTime[k] == 0 || mTime[k] >= n);
    }
    if (!readsBeforeBlock) {
        for (int i = 0; i < n; ++i) {
            processSample(samples[i]);
        }
        return;
    }
    float output[kMaxBlock];
    std::copy(samples, samples + n, output);
    for (int k = tapsActive ? mAmount - 1 : -1; k >= 0; --k) {
        int start = mWrite - mTime[k];
        start += start < 0 ? kRingLength : 0;
        float scratch[kMaxBlock];
        const float* tap = readRing(mRing, kRingLength, start, n, scratch);
        const float gain = mGain[k];
        for (int i = 0; i < n; ++i) {
            output[i] += gain * tap[i];
        }
    }
    float scratch[kMaxBlock];
    float* target = ringWriteTarget(mRing, kRingLength, mWrite, n, scratch);
    std::copy(samples, samples + n, target);
    mWrite = finishRingWrite(mRing, kRingLength, mWrite, target, n, false);
    std::copy(output, output + n, samples);
}

void TabDelay::clearBuffer()
{
    std::fill(mRing, mRing + kRingLength, 0.0f);
}

}   // namespace Hallora
