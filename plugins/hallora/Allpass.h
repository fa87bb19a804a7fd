// The reverb's damped Schroeder all-pass, plain or with a second all-pass nested in its loop.
#pragma once

#include "DelayFade.h"
#include "LPSimple.h"
#include "RingCopy.h"

#include <algorithm>
#include <type_traits>

namespace Hallora {

namespace AllpassHelper {
enum SubType : int
{
    kPlain = 0,
    kNested = 1
};
}   // namespace AllpassHelper

// Without damping the response is (g + z^-M) / (1 + g z^-M) with M the delay time; the one-pole
// low-pass in the loop (k = 1 - cut) makes the loop gain fall with frequency. The nested type runs
// the loop's delayed sample through a plain all-pass of its own before the damping.
//
// The ring holds 10000 samples after a guard sample that mirrors its last slot; the owner keeps
// the time in 0 .. 9999. setTime and setGain act at once; an owner that changes them while sound
// plays calls beginFade() first, and the delayed sample and the gain then move from the previous
// setting to the new one over a short cross-fade. One owner thread; nothing allocates.
template <AllpassHelper::SubType kSubType> class Allpass
{
public:
    static constexpr int kRingLength = 10000;

    Allpass()
    {
        mDamping.setCut(0.1f);
        std::fill(mStorage, mStorage + kRingLength + 2, 0.0f);
    }

    // Stores the time and puts the read index that far behind the write index.
    void setTime(float samples)
    {
        mTime = samples;
        mRead = readIndex(mTime);
    }
    void setGain(float g) { mGain = g; }
    void setCut(float cut) { mDamping.setCut(cut); }
    // Keeps the present time and gain to fade out from (the nested all-pass keeps its own).
    void beginFade()
    {
        mPreviousTime = mTime;
        mPreviousGain = mGain;
        mFade.begin();
    }

    // One sample in place.
    void processSample(float& sample) { processBlock(&sample, 1); }

    // n samples in place (n <= kMaxBlock). The delayed samples of the whole block are read first,
    // which equals the sample-by-sample order while the delay reaches n samples back (or is 0);
    // other blocks run sample by sample.
    void processBlock(float* samples, int n)
    {
        const bool fading = mFade.isRunning();
        if (n > 1 && (n > kMaxBlock || !readsBeforeBlock(mTime, n) ||
                      (fading && !readsBeforeBlock(mPreviousTime, n)))) {
            for (int i = 0; i < n; ++i) {
                processBlock(samples + i, 1);
            }
            return;
        }
        const int read = readIndex(mTime);
        float delayed[kMaxBlock];
        float gains[kMaxBlock];
        float scratch[kMaxBlock];
        if (fading) {
            float rising[kMaxBlock];
            mFade.weights(rising, n);
            copyFromRing(ring(), kRingLength, read, delayed, n);
            const float* previous = readRing(ring(), kRingLength, readIndex(mPreviousTime), n, scratch);
            for (int i = 0; i < n; ++i) {
                delayed[i] = previous[i] + (delayed[i] - previous[i]) * rising[i];
                gains[i] = mPreviousGain + (mGain - mPreviousGain) * rising[i];
            }
            mFade.advance(n);
        } else {
            copyFromRing(ring(), kRingLength, read, delayed, n);
            std::fill(gains, gains + n, mGain);
        }
        mRead = read + n - 1 - (read + n - 1 >= kRingLength ? kRingLength : 0);
        if constexpr (kSubType == AllpassHelper::kNested) {
            mNested.processBlock(delayed, n);
        }
        onePoleRun(mDamping.mState, delayed, delayed, n, mDamping.mComplement);
        float* written = ringWriteTarget(ring(), kRingLength, mWrite, n, scratch);
        for (int i = 0; i < n; ++i) {
            const float input = samples[i];
            const float output = delayed[i] + gains[i] * input + 1e-19f;
            written[i] = input - gains[i] * output + 1e-19f;
            samples[i] = output;
        }
        mWrite = finishRingWrite(ring(), kRingLength, mWrite, written, n, true);
    }

    // Silence: the nested all-pass, the ring with its guard and spare sample, the damping state.
    // Indices, time, gain and cut stay.
    void mute()
    {
        if constexpr (kSubType == AllpassHelper::kNested) {
            mNested.mute();
        }
        std::fill(mStorage, mStorage + kRingLength + 2, 0.0f);
        mDamping.reset();
    }

    // The nested all-pass (the nested type only).
    auto& nested() requires(kSubType == AllpassHelper::kNested) { return mNested; }

    float getTime() const { return mTime; }
    float getGain() const { return mGain; }
    int getReadIndex() const { return mRead; }
    int getWriteIndex() const { return mWrite; }
    bool isFading() const { return mFade.isRunning(); }

private:
    float* ring() { return mStorage + 1; }
    int readIndex(float time) const
    {
        const int read = static_cast<int>(static_cast<float>(mWrite) - time);
        return read + (read < 0 ? kRingLength : 0);
    }
    // Whether the reads of a block of n lie before its writes: a whole-sample delay of 0 or of at
    // least n samples.
    bool readsBeforeBlock(float time, int n) const
    {
        const int delay = mWrite - readIndex(time) + (mWrite < readIndex(time) ? kRingLength : 0);
        return static_cast<float>(static_cast<int>(time)) == time && (delay == 0 || delay >= n);
    }

    struct NoNested
    {};
    using Nested =
        std::conditional_t<kSubType == AllpassHelper::kNested, Allpass<AllpassHelper::kPlain>, NoNested>;

    // The guard, the ring, one spare sample after it.
    float mStorage[kRingLength + 2];
    int mRead = kRingLength - 100;
    int mWrite = 0;
    float mTime = 100.0f;
    float mGain = 0.5f;
    float mPreviousTime = 100.0f;
    float mPreviousGain = 0.5f;
    DelayFade mFade;
    LPSimple mDamping;
    [[no_unique_address]] Nested mNested;
};

}   // namespace Hallora
