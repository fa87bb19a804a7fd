// The reverb's multi-tap delay: settings and block processing with its cross-fade.
#include "TabDelay.h"

#include "RingCopy.h"

#include <algorithm>

namespace Hallora {

// mRing has no initializer of its own, so it is cleared here; otherwise the taps would read
// indeterminate values until the ring had been filled once.
TabDelay::TabDelay()
{
    clearBuffer();
}

void TabDelay::setTime(int tap, int samples)
{
    // The time limit matters to addTap, which wraps a read position only once: mWrite - time must
    // stay above -kRingLength.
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

void TabDelay::beginFade()
{
    std::copy(mTime, mTime + kMaxTaps, mPreviousTime);
    std::copy(mGain, mGain + kMaxTaps, mPreviousGain);
    mFade.begin();
}

bool TabDelay::readsBeforeBlock(const int* times, int n) const
{
    // A tap reads what lay in the ring before this block when it reaches n or more samples back,
    // or when it reads the slot about to be overwritten (time 0).
    for (int k = 0; k < mAmount; ++k) {
        // With n = 64, times 64 and 0 pass but 63 fails: its last read would need the first sample
        // of this same block, which is not in the ring yet.
        if (times[k] != 0 && times[k] < n) {
            return false;
        }
    }
    return true;
}

void TabDelay::addTap(float* output, int time, float gain, const float* weights, int n) const
{
    int start = mWrite - time;
    // For mWrite 10 and time 100 the start is -90, which wraps to 34910.
    start += start < 0 ? kRingLength : 0;
    float scratch[kMaxBlock];
    const float* tap = readRing(mRing, kRingLength, start, n, scratch);
    if (weights) {
        for (int i = 0; i < n; ++i) {
            output[i] += gain * weights[i] * tap[i];
        }
    } else {
        for (int i = 0; i < n; ++i) {
            output[i] += gain * tap[i];
        }
    }
}

void TabDelay::processBlock(float* samples, int n)
{
    const bool tapsActive = mAmount >= 1 && mAmount <= kMaxTaps;
    const bool fading = mFade.isRunning();
    // Too long a block would overrun the stack buffers below. The test n > 1 ends the recursion:
    // single samples always take the path below.
    if (n > 1 && (n > kMaxBlock || (tapsActive && (!readsBeforeBlock(mTime, n) ||
                                                   (fading && !readsBeforeBlock(mPreviousTime, n)))))) {
        for (int i = 0; i < n; ++i) {
            processBlock(samples + i, 1);
        }
        return;
    }
    float output[kMaxBlock];
    std::copy(samples, samples + n, output);
    if (tapsActive) {
        if (fading) {
            float rising[kMaxBlock];
            float falling[kMaxBlock];
            mFade.weights(rising, n);
            for (int i = 0; i < n; ++i) {
                // The two weights add up to 1, so a tap whose time and gain did not change keeps
                // its level through the fade.
                falling[i] = 1.0f - rising[i];
            }
            for (int k = mAmount - 1; k >= 0; --k) {
                addTap(output, mPreviousTime[k], mPreviousGain[k], falling, n);
                addTap(output, mTime[k], mGain[k], rising, n);
            }
        } else {
            for (int k = mAmount - 1; k >= 0; --k) {
                addTap(output, mTime[k], mGain[k], nullptr, n);
            }
        }
    }
    mFade.advance(n);
    float scratch[kMaxBlock];
    float* target = ringWriteTarget(mRing, kRingLength, mWrite, n, scratch);
    // samples still holds the dry input here, because the taps were summed into output. Recording
    // it only now lets a tap of time 0 read the old content of the slot.
    std::copy(samples, samples + n, target);
    mWrite = finishRingWrite(mRing, kRingLength, mWrite, target, n, false);
    std::copy(output, output + n, samples);
}

// Only the signal is cleared: the write position, the tap settings and a running fade stay as they
// are.
void TabDelay::clearBuffer()
{
    std::fill(mRing, mRing + kRingLength, 0.0f);
}

}   // namespace Hallora
