// Parameters, the split glide and the per-frame mixing of the low-band mono summer.
#include "libFXCentrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace libFX {

namespace {

// Fade out and in again around a slope or listen switch.
constexpr float kSwitchFadeSeconds = 0.003f;
// value <- value + offset + (target - value) * k: the difference in single precision, the sum in
// double, the result stored as a float.
inline void glide(float& value, float target, double k, double offset)
{
    const float difference = target - value;
    value = static_cast<float>(static_cast<double>(value) + offset + static_cast<double>(difference) * k);
}

}   // namespace

libFXCentrix::libFXCentrix(const int* slopeTable, int slopeCount)
    : mCrossover(std::make_unique<tavic2::LinkwitzRileyCrossOverStereo>(8)), mSlopeTable(slopeTable),
      mSlopeCount(slopeCount), mDeclicker(static_cast<int>(mSampleRate * kSwitchFadeSeconds))
{
    // The buffers exist from the start (for the base's block size), so processing before the
    // owner's setBlockSize cannot touch missing memory.
    setBlockSize(mBlockSize);
}

void libFXCentrix::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    Core::Threads::ScopedCriticalSection hold(mLock);
    CFXBase::setSampleRate(rate);
    mCrossover->setSampleRate(rate);
    // One millisecond; at least one frame (rates below 1 kHz would give none).
    mGlideChunkFrames = std::max(1, static_cast<int>(std::floor(rate * 0.001)));
    mDeclicker.setFadeFrames(static_cast<int>(rate * kSwitchFadeSeconds));
}

void libFXCentrix::setBlockSize(int frames)
{
    const long length = std::max(frames, 1);
    libFXAutoBuffer<float> fresh[5];
    for (libFXAutoBuffer<float>& buffer : fresh) {
        buffer.allocate(length);
    }
    {
        Core::Threads::ScopedCriticalSection hold(mLock);
        CFXBase::setBlockSize(frames);
        std::swap(mLowLeft, fresh[0]);
        std::swap(mLowRight, fresh[1]);
        std::swap(mHighLeft, fresh[2]);
        std::swap(mHighRight, fresh[3]);
        std::swap(mMono, fresh[4]);
        mBufferFrames = length;
    }
    // The old buffers are freed here, after the lock is given back.
}

void libFXCentrix::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    switch (index) {
    case kMix:
        mTargetMix.store(value);
        break;
    case kSplitHz:
        mTargetSplitHz.store(value <= 10.0f ? 10.0f : std::min(value, 22050.0f));
        break;
    case kSlope: {
        if (mSlopeTable == nullptr || mSlopeCount <= 0) {
            break;
        }
        // Clears the crossover: applied where the output has faded out.
        const int n = static_cast<int>(std::clamp(value + 0.02f, 0.0f, float(mSlopeCount - 1)));
        if (mRequestedSlope.exchange(mSlopeTable[n]) != mSlopeTable[n]) {
            mDeclicker.requestChange();
        }
        break;
    }
    case kListen:
        // Switches the output to another signal: applied where the output has faded out.
        if (mRequestedListen.exchange(value > 0.5f) != (value > 0.5f)) {
            mDeclicker.requestChange();
        }
        break;
    case kStereoLevel:
        mTargetStereoLevel.store(value);
        break;
    default:
        break;
    }
}

void libFXCentrix::applyWaitingChanges()
{
    const int slope = mRequestedSlope.load();
    if (slope != mSlope) {
        mSlope = slope;
        mCrossover->setSlope(slope);
        mCrossover->resetBuffers();
    }
    mIsListening = mRequestedListen.load();
}

void libFXCentrix::reset()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    // A reset starts afresh anyway: waiting switches apply at once, without a fade.
    mDeclicker.applyNow();
    applyWaitingChanges();
    mCurrentSplitHz = mTargetSplitHz.load();
    mStereoLevel = mTargetStereoLevel.load();
    mMix = mTargetMix.load();
    CFXBase::reset();
    mLastAppliedHz = -100;
    mCrossover->setCrossoverFrequency(mCurrentSplitHz);
    mCrossover->resetBuffers();
}

void libFXCentrix::process(float** in, float** out, int frames, double)
{
    if (frames <= 0) {
        return;
    }
    Core::Threads::ScopedCriticalSection hold(mLock);
    mCrossover->resetNonFiniteState();
    for (int done = 0; done < frames;) {
        if (mDeclicker.takeChangeToApply()) {
            applyWaitingChanges();
        }
        const int piece =
            mDeclicker.pieceLength(static_cast<int>(std::min<long>(frames - done, mBufferFrames)));
        processPiece(in[0] + done, in[1] + done, out[0] + done, out[1] + done, piece);
        mDeclicker.applyGain(out[0] + done, out[1] + done, piece);
        done += piece;
    }
}

void libFXCentrix::processPiece(const float* inL, const float* inR, float* outL, float* outR, int frames)
{
    // Splitting: in 1 ms chunks while the split glides, each chunk after one glide step.
    const float targetHz = mTargetSplitHz.load();
    for (int done = 0; done < frames;) {
        int chunk = frames - done;
        if (std::fabs(mCurrentSplitHz - targetHz) > 1.0f) {
            chunk = std::min(chunk, mGlideChunkFrames);
            glide(mCurrentSplitHz, targetHz, 0.00685, 1e-19);
            const int wholeHz = static_cast<int>(mCurrentSplitHz);
            if (std::abs(mLastAppliedHz - wholeHz) > 5) {
                mCrossover->setCrossoverFrequency(mCurrentSplitHz);
                mLastAppliedHz = wholeHz;
            }
        }
        splitFrames(inL, inR, done, chunk);
        done += chunk;
    }

    if (mMix > 0.999f) {
        mMix = 1.0f;
    }
    const float targetMix = mTargetMix.load();
    const float* mono = mMono.get();
    if (mIsListening) {
        for (int i = 0; i < frames; ++i) {
            glide(mMix, targetMix, 0.01, 1e-19);
            outL[i] = mono[i];
            outR[i] = mono[i];
        }
        return;
    }
    const float targetLevel = mTargetStereoLevel.load();
    const float* lowL = mLowLeft.get();
    const float* lowR = mLowRight.get();
    const float* highL = mHighLeft.get();
    const float* highR = mHighRight.get();
    auto frame = [&](int i, float mix, float level) {
        const float mid = (highL[i] + highR[i]) * 0.5f;
        const float side =
            static_cast<float>(static_cast<double>(level) * 0.5 *
                               (static_cast<double>(highL[i]) - static_cast<double>(highR[i])));
        const float dryL = highL[i] + lowL[i];
        const float dryR = highR[i] + lowR[i];
        outL[i] = dryL + mix * (mid + side - dryL + mono[i]);
        outR[i] = dryR + mix * (mid - side - dryR + mono[i]);
    };
    // Once both glides have arrived a step leaves them where they are: the block then runs without
    // stepping them, with the same result.
    float nextMix = mMix, nextLevel = mStereoLevel;
    glide(nextMix, targetMix, 0.01, 1e-19);
    glide(nextLevel, targetLevel, 0.005, 0.0);
    if (nextMix == mMix && nextLevel == mStereoLevel) {
        for (int i = 0; i < frames; ++i) {
            frame(i, mMix, mStereoLevel);
        }
        return;
    }
    for (int i = 0; i < frames; ++i) {
        glide(mMix, targetMix, 0.01, 1e-19);
        glide(mStereoLevel, targetLevel, 0.005, 0.0);
        frame(i, mMix, mStereoLevel);
    }
}

void libFXCentrix::splitFrames(const float* inL, const float* inR, int offset, int frames)
{
    float* lowL = mLowLeft.get() + offset;
    float* lowR = mLowRight.get() + offset;
    float* highL = mHighLeft.get() + offset;
    float* highR = mHighRight.get() + offset;
    float* mono = mMono.get() + offset;
    inL += offset;
    inR += offset;
    mCrossover->processBlock(inL, inR, lowL, lowR, highL, highR, frames);
    for (int i = 0; i < frames; ++i) {
        mono[i] = (lowL[i] + lowR[i]) * 0.5f;
    }
}

}   // namespace libFX
