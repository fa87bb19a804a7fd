// Parameters, glides and the per-band mid/side work of the multiband engine.
#include "CSpreadmix.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace libFX {

namespace {

constexpr int kChannels = 2 * CSpreadmix::kMaxBands;
constexpr int kMiddleStage = 0;
constexpr int kOuterStage = 1;
// Fade out and in again around a slope or band-count switch.
constexpr float kSwitchFadeSeconds = 0.003f;
constexpr int kLowerIndex = 0;
constexpr int kUpperIndex = 1;

// x <- x + 1e-19 + (target - x) * k: the difference in single precision, the sum in double, the
// result stored as a float.
inline void glide(float& value, float target, double k)
{
    const float difference = target - value;
    value = static_cast<float>(static_cast<double>(value) + 1e-19 + static_cast<double>(difference) * k);
}

// int(value + 0.02) for an index or count; values far outside every table are kept far outside
// without converting a float that does not fit an int.
inline int indexOf(float value)
{
    return static_cast<int>(std::clamp(value + 0.02f, -1000.0f, 1000.0f));
}

}   // namespace

CSpreadmix::CSpreadmix(const int* slopeTable, int slopeCount)
    : mSlopeTable(slopeTable), mSlopeCount(slopeCount)
{
    // The buffers exist from the start (for the base's block size), so processing before the
    // owner's setBlockSize cannot touch missing memory.
    setBlockSize(mBlockSize);
    copyCompensationCoefficients();
}

void CSpreadmix::setSampleRate(float rate)
{
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    Core::Threads::ScopedCriticalSection hold(mLock);
    CFXBase::setSampleRate(rate);
    mCrossover.setSampleRate(rate);
    copyCompensationCoefficients();
    // One millisecond; at least one frame (rates below 1 kHz would give none).
    mGlideChunkFrames = std::max(1, static_cast<int>(std::floor(rate * 0.001)));
    mDeclicker.setFadeFrames(static_cast<int>(rate * kSwitchFadeSeconds));
}

void CSpreadmix::setBlockSize(int frames)
{
    const long length = std::max(frames, 1);
    libFXAutoBuffer<float> split(length * kChannels);
    libFXAutoBuffer<float> work(length * kChannels);
    {
        Core::Threads::ScopedCriticalSection hold(mLock);
        CFXBase::setBlockSize(frames);
        std::swap(mSplitBuffer, split);
        std::swap(mWorkBuffer, work);
        mBufferFrames = length;
    }
    // The old buffers are freed here, after the lock is given back.
}

void CSpreadmix::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    if (index == kMix) {
        mTargetMix.store(value);
    } else if (index >= kSplit1Hz && index < kSplit1Hz + 3) {
        mTargetSplitHz[index - kSplit1Hz].store(value);
        mIsGliding.store(true);
    } else if (index == kBandCount) {
        // Switches the routing: applied where the output has faded out.
        if (mRequestedBandCount.exchange(indexOf(value)) != indexOf(value)) {
            mDeclicker.requestChange();
        }
    } else if (index == kSlope) {
        if (mSlopeTable == nullptr || mSlopeCount <= 0) {
            return;
        }
        // Clears the crossover: applied where the output has faded out.
        const int slope = mSlopeTable[std::clamp(indexOf(value), 0, mSlopeCount - 1)];
        if (mRequestedSlope.exchange(slope) != slope) {
            mDeclicker.requestChange();
        }
    } else if (index >= kSideBand1 && index < kSideBand1 + 3 * kMaxBands) {
        Band& band = mBands[(index - kSideBand1) / 3];
        switch ((index - kSideBand1) % 3) {
        case 0:
            band.targetSide.store(value);
            break;
        case 1:
            band.targetMid.store(value);
            break;
        default:
            band.targetGain.store(value);
            break;
        }
    }
}

void CSpreadmix::setBandMuteState(bool mute1, bool mute2, bool mute3, bool mute4)
{
    const bool mutes[kMaxBands] = {mute1, mute2, mute3, mute4};
    for (int b = 0; b < kMaxBands; ++b) {
        mBands[b].muteFactor.store(mutes[b] ? 0.0f : 1.0f);
    }
}

void CSpreadmix::applyWaitingChanges()
{
    const int slope = mRequestedSlope.load();
    if (slope != mSlope) {
        mSlope = slope;
        mCrossover.setSlope(slope, kMiddleStage, 0);
        mCrossover.setSlope(slope, kOuterStage, kLowerIndex);
        mCrossover.setSlope(slope, kOuterStage, kUpperIndex);
        mCrossover.resetBuffers();
        copyCompensationCoefficients();
        clearCompensationState();
    }
    const int bandCount = mRequestedBandCount.load();
    if (bandCount != mBandCount) {
        applyBandCount(bandCount);
    }
}

void CSpreadmix::applyBandCount(int bandCount)
{
    mBandCount = bandCount;
    if (bandCount >= 1 && bandCount <= kMaxBands) {
        mCrossover.setBandActive(bandCount >= 2, kMiddleStage, 0);
        mCrossover.setBandActive(bandCount >= 3, kOuterStage, kLowerIndex);
        mCrossover.setBandActive(bandCount == 4, kOuterStage, kUpperIndex);
    }
    tuneSplitsInUse(bandCount);
}

void CSpreadmix::tuneSplitsInUse(int bandCount)
{
    // Split 3 on the upper split (four bands), split 2 on the middle split (three or four), split 1
    // on the middle split for two bands and on the lower split for three or four.
    for (int split = 2; split >= 0; --split) {
        const bool inUse = bandCount >= 2 && bandCount <= kMaxBands && split <= bandCount - 2;
        if (inUse) {
            mCurrentSplitHz[split] = mTargetSplitHz[split].load();
            tuneSplit(split, bandCount);
        }
    }
}

void CSpreadmix::tuneSplit(int split, int bandCount)
{
    const double hz = mCurrentSplitHz[split];
    if (split == 2) {
        mCrossover.setCrossoverFrequency(hz, kOuterStage, kUpperIndex);
    } else if (split == 1) {
        mCrossover.setCrossoverFrequency(hz, kMiddleStage, 0);
    } else if (bandCount == 2) {
        mCrossover.setCrossoverFrequency(hz, kMiddleStage, 0);
    } else {
        mCrossover.setCrossoverFrequency(hz, kOuterStage, kLowerIndex);
    }
    copyCompensationCoefficients();
}

void CSpreadmix::reset()
{
    Core::Threads::ScopedCriticalSection hold(mLock);
    // A reset starts afresh anyway: waiting switches apply at once, without a fade.
    mDeclicker.applyNow();
    applyWaitingChanges();
    CFXBase::reset();
    mCrossover.resetBuffers();
    clearCompensationState();
    mSplitBuffer.clear();
    mWorkBuffer.clear();
    // A muted band stays silent: its gain snaps to the target times its mute factor.
    for (Band& band : mBands) {
        band.gain = band.targetGain.load() * band.muteFactor.load();
        band.side = band.targetSide.load();
        band.mid = band.targetMid.load();
    }
    mMix = mTargetMix.load();
    tuneSplitsInUse(mBandCount);
    for (int split = 0; split < 3; ++split) {
        mCurrentSplitHz[split] = mTargetSplitHz[split].load();
    }
}

void CSpreadmix::copyCompensationCoefficients()
{
    tavic2::BiquadCascadeStereo* cascades[2] = {&mCrossover.compensationA(), &mCrossover.compensationB()};
    for (int c = 0; c < 2; ++c) {
        CompensationCoefficients& copy = mCompensation[c];
        copy.stages = std::min(cascades[c]->getNumStages(), tavic2::CrossOver4Way::kCompensationStages);
        for (int i = 0; i < copy.stages; ++i) {
            copy.b0[i] = static_cast<float>(cascades[c]->b0()[i]);
            copy.b1[i] = static_cast<float>(cascades[c]->b1()[i]);
            copy.b2[i] = static_cast<float>(cascades[c]->b2()[i]);
            copy.a1[i] = static_cast<float>(cascades[c]->a1()[i]);
            copy.a2[i] = static_cast<float>(cascades[c]->a2()[i]);
        }
    }
}

void CSpreadmix::clearCompensationState()
{
    mCompensationState[0] = CompensationState();
    mCompensationState[1] = CompensationState();
}

void CSpreadmix::process(float** in, float** out, int frames, double)
{
    if (frames <= 0) {
        return;
    }
    Core::Threads::ScopedCriticalSection hold(mLock);
    processLocked(in, out, frames);
}

void CSpreadmix::processLocked(float** in, float** out, int frames)
{
    mCrossover.resetNonFiniteState();
    for (CompensationState& state : mCompensationState) {
        if (!state.isFinite()) {
            state = CompensationState();
        }
    }
    for (int done = 0; done < frames;) {
        if (mDeclicker.takeChangeToApply()) {
            applyWaitingChanges();
        }
        // Whole blocks while the splits rest, 1 ms chunks while they glide, pieces that end where a
        // fade ends; never more than the buffers hold.
        int piece = std::min<long>(frames - done, mBufferFrames);
        if (mIsGliding.load()) {
            piece = std::min(piece, mGlideChunkFrames);
        }
        piece = mDeclicker.pieceLength(piece);
        innerPass(in[0] + done, in[1] + done, out[0] + done, out[1] + done, piece, mBandCount);
        mDeclicker.applyGain(out[0] + done, out[1] + done, piece);
        done += piece;
    }
}

void CSpreadmix::innerPass(const float* inL, const float* inR, float* outL, float* outR, int frames,
                           int bandCount)
{
    if (bandCount < 1 || bandCount > kMaxBands) {
        std::memset(outL, 0, sizeof(float) * static_cast<size_t>(frames));
        std::memset(outR, 0, sizeof(float) * static_cast<size_t>(frames));
        return;
    }
    advanceSplits(bandCount);
    splitFrames(inL, inR, frames, bandCount);

    const size_t bytes = sizeof(float) * static_cast<size_t>(frames);
    for (int c = 0; c < 2 * bandCount; ++c) {
        std::memcpy(channel(mWorkBuffer, c), channel(mSplitBuffer, c), bytes);
    }
    for (int b = bandCount - 1; b >= 0; --b) {
        Band& band = mBands[b];
        const float targetGain = band.targetGain.load() * band.muteFactor.load();
        const float targetMid = band.targetMid.load();
        const float targetSide = band.targetSide.load();
        float gain = band.gain, mid = band.mid, side = band.side;
        float* left = channel(mWorkBuffer, 2 * b);
        float* right = channel(mWorkBuffer, 2 * b + 1);
        for (int i = 0; i < frames; ++i) {
            glide(gain, targetGain, 0.005);
            glide(mid, targetMid, 0.005);
            glide(side, targetSide, 0.005);
            const float m = 0.5f * mid * (left[i] + right[i]);
            const float s = 0.5f * side * (left[i] - right[i]);
            left[i] = (m + s) * gain;
            right[i] = (m - s) * gain;
        }
        band.gain = gain;
        band.mid = mid;
        band.side = side;
    }

    const float targetMix = mTargetMix.load();
    for (int i = 0; i < frames; ++i) {
        glide(mMix, targetMix, 0.005);
        float dryL = 0.0f, dryR = 0.0f, wetL = 0.0f, wetR = 0.0f;
        for (int b = 0; b < bandCount; ++b) {
            dryL += channel(mSplitBuffer, 2 * b)[i];
            dryR += channel(mSplitBuffer, 2 * b + 1)[i];
            wetL += channel(mWorkBuffer, 2 * b)[i];
            wetR += channel(mWorkBuffer, 2 * b + 1)[i];
        }
        outL[i] = dryL + (wetL - dryL) * mMix;
        outR[i] = dryR + (wetR - dryR) * mMix;
    }
}

void CSpreadmix::advanceSplits(int bandCount)
{
    bool isGliding = false;
    for (int split = 0; split < 3; ++split) {
        isGliding = isGliding || std::fabs(mTargetSplitHz[split].load() - mCurrentSplitHz[split]) > 0.001f;
    }
    mIsGliding.store(isGliding);
    if (!isGliding) {
        return;
    }
    for (int split = bandCount - 2; split >= 0; --split) {
        const float difference = mTargetSplitHz[split].load() - mCurrentSplitHz[split];
        // k = int(|10 d|): 0 waits, 1 (0.1 .. 0.2 Hz away) jumps, 2 or more moves 0.685 % closer.
        const float tenths = std::fabs(10.0f * difference);
        if (tenths < 1.0f) {
            continue;
        }
        if (tenths < 2.0f) {
            mCurrentSplitHz[split] += difference;
        } else {
            mCurrentSplitHz[split] += difference * 0.00685f;
        }
        tuneSplit(split, bandCount);
    }
}

void CSpreadmix::splitFrames(const float* inL, const float* inR, int frames, int bandCount)
{
    float* left[kMaxBands];
    float* right[kMaxBands];
    for (int b = 0; b < kMaxBands; ++b) {
        left[b] = channel(mSplitBuffer, 2 * b);
        right[b] = channel(mSplitBuffer, 2 * b + 1);
    }
    float bandL[kMaxBands], bandR[kMaxBands];
    for (int i = 0; i < frames; ++i) {
        switch (bandCount) {
        case 1:
            bandL[0] = inL[i];
            bandR[0] = inR[i];
            break;
        case 2:
            mCrossover.splitTwoBands(inL[i], inR[i], bandL, bandR);
            break;
        case 3:
            mCrossover.splitThreeBands(inL[i], inR[i], bandL, bandR);
            break;
        default:
            splitFourBandsInSinglePrecision(inL[i], inR[i], bandL, bandR);
            break;
        }
        for (int b = 0; b < bandCount; ++b) {
            left[b][i] = bandL[b];
            right[b][i] = bandR[b];
        }
    }
}

void CSpreadmix::splitFourBandsInSinglePrecision(float inL, float inR, float* left, float* right)
{
    // As the crossover's four-band form, with both compensation cascades in single precision direct
    // form I (each input plus 1e-19, added in double precision).
    float lowL, lowR, highL, highR;
    mCrossover.middleSplit().getSampleFrame(&inL, &inR, &lowL, &lowR, &highL, &highR);
    float* samples[2][2] = {{&lowL, &lowR}, {&highL, &highR}};
    for (int c = 0; c < 2; ++c) {
        const CompensationCoefficients& k = mCompensation[c];
        CompensationState& s = mCompensationState[c];
        for (int ch = 0; ch < 2; ++ch) {
            float x = static_cast<float>(static_cast<double>(*samples[c][ch]) + 1e-19);
            for (int i = 0; i < k.stages; ++i) {
                const float y = k.b0[i] * x + k.b1[i] * s.x1[i][ch] + k.b2[i] * s.x2[i][ch] -
                                k.a1[i] * s.y1[i][ch] - k.a2[i] * s.y2[i][ch];
                s.x2[i][ch] = s.x1[i][ch];
                s.x1[i][ch] = x;
                s.y2[i][ch] = s.y1[i][ch];
                s.y1[i][ch] = y;
                x = y;
            }
            *samples[c][ch] = x;
        }
    }
    mCrossover.lowerSplit().getSampleFrame(&lowL, &lowR, &left[0], &right[0], &left[1], &right[1]);
    mCrossover.upperSplit().getSampleFrame(&highL, &highR, &left[2], &right[2], &left[3], &right[3]);
}

}   // namespace libFX
