// The reverb's damped Schroeder all-pass, plain or with a second all-pass nested in its loop.
#pragma once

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
// the time in 0 .. 9999. One owner thread; nothing allocates.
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
        mRead = readIndex();
    }
    void setGain(float g) { mGain = g; }
    void setCut(float cut) { mDamping.setCut(cut); }

    void processSample(float& sample)
    {
        mRead = readIndex();
        float delayed = ring()[mRead];
        if constexpr (kSubType == AllpassHelper::kNested) {
            mNested.processSample(delayed);
        }
        mDamping.mState = onePole(mDamping.mState, delayed, mDamping.mComplement);
        const float input = sample;
        const float output = mDamping.mState + mGain * input + 1e-19f;
        const float written = input - mGain * output + 1e-19f;
        ring()[mWrite] = written;
        if (mWrite == kRingLength - 1) {
            mStorage[0] = written;   // the guard mirrors the last slot
            mWrite = 0;
        } else {
            ++mWrite;
        }
        sample = output;
    }

    // The same for n samples at once (n <= kMaxBlock). The delayed samples of the whole block are
    // read first, which equals the sample-by-sample order when the delay reaches n samples or is 0;
    // otherwise the block runs sample by sample.
    void processBlock(float* samples, int n)
    {
        const int read = readIndex();
        int delay = mWrite - read;
        delay += delay < 0 ? kRingLength : 0;
        if (n > kMaxBlock || static_cast<float>(static_cast<int>(mTime)) != mTime ||
            (delay != 0 && delay < n)) {
            for (int i = 0; i < n; ++i) {
                processSample(samples[i]);
            }
            return;
        }
        float delayed[kMaxBlock];
        float scratch[kMaxBlock];
        const float* source = readRing(ring(), kRingLength, read, n, scratch);
        mRead = read + n - 1 - (read + n - 1 >= kRingLength ? kRingLength : 0);
        if constexpr (kSubType == AllpassHelper::kNested) {
            std::copy(source, source + n, delayed);
            mNested.processBlock(delayed, n);
            source = delayed;
        }
        onePoleRun(mDamping.mState, source, delayed, n, mDamping.mComplement);
        const float g = mGain;
        float* written = ringWriteTarget(ring(), kRingLength, mWrite, n, scratch);
        for (int i = 0; i < n; ++i) {
            const float input = samples[i];
            const float output = delayed[i] + g * input + 1e-19f;
            written[i] = input - g * output + 1e-19f;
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

private:
    float* ring() { return mStorage + 1; }
    int readIndex() const
    {
        const int read = static_cast<int>(static_cast<float>(mWrite) - mTime);
        return read + (read < 0 ? kRingLength : 0);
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
    LPSimple mDamping;
    [[no_unique_address]] Nested mNested;
};

}   // namespace Hallora
