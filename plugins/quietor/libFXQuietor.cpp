// Gate engine: parameters, the ramps' steps, and the per-frame gate with its shaping.
#include "libFXQuietor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace libFX {

namespace {

// Runs the gate frame by frame. Setters leave targets and ramp steps in atomics; process reads
// them once per block and lets its own threshold, floor and shapes glide towards them. Each frame
// picks attack, hold or release, moves the linear gain, limits it to the range from floor to 1 and
// then bends it for the output. The bent value never returns to mGain, so a shape alters a ramp's
// curve but not its length.
constexpr float kGlide = 0.005f;             // per frame: threshold, floor and shapes
constexpr float kDenormalGuard = 1e-19f;     // added to each glide step
constexpr float kShapeScale = -20.0f;        // curve value per unit of a shape parameter
constexpr float kFloorOpenEnough = 0.001f;   // a floor this close to 1 leaves nothing to shape

// Covers 0.5% of the remaining distance per frame, about 63% after 200 frames. With a target of 0
// the value settles near 2e-17 instead of sinking into denormals, which are slow to compute.
inline float glide(float value, float target)
{
    return value + (target - value) * kGlide + kDenormalGuard;
}

// Whole samples of a ramp of ms milliseconds; a ramp is at least one sample long.
inline float rampSamples(float ms, float rate)
{
    // 0.1 ms at 44100 Hz is 4.41, so 4 samples. A time of 0 ms gives 1, which keeps the divisions
    // in recomputeSteps valid and lets the ramp finish in one frame.
    const float samples = std::floor(ms * rate / 1000.0f);
    return samples >= 1.0f ? samples : 1.0f;
}

}   // namespace

libFXQuietor::libFXQuietor()
{
    recomputeSteps();
}

libFXQuietor::~libFXQuietor() = default;

// Spreads the distance from floor to 1 over the ramp's samples: floor 0.25 and 10 ms at 48000 Hz
// without de-click give 0.75 / 480 = 0.0015625 per sample. It uses the floor's target, not the
// gliding value, so the times are exact once the floor has settled.
void libFXQuietor::recomputeSteps()
{
    const float attackMs = mAttackMs.load() + (mDeclick.load() ? kDeclickMs : 0.0f);
    const float open = 1.0f - mFloorTarget.load();
    mAttackStep.store(open / rampSamples(attackMs, mSampleRate));
    mReleaseStep.store(open / rampSamples(mReleaseMs.load(), mSampleRate));
}

void libFXQuietor::setSampleRate(float rate)
{
    // Written as a negated comparison so that NaN is rejected too.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    CFXBase::setSampleRate(rate);
    recomputeSteps();
}

void libFXQuietor::setParameter(int index, float value)
{
    if (!std::isfinite(value)) {
        return;
    }
    switch (index) {
    case kThreshold:
        mThresholdTarget.store(value);
        break;
    case kMix:
        // A floor above 1 would make the steps negative and turn the ramps round.
        mFloorTarget.store(std::clamp(value, 0.0f, 1.0f));
        recomputeSteps();
        break;
    case kAttack:
        mAttackMs.store(std::max(value, 0.0f));
        recomputeSteps();
        break;
    case kHold:
        // No steps to recompute: process derives the hold length anew for each block.
        mHoldMs.store(std::max(value, 0.0f));
        break;
    case kRelease:
        mReleaseMs.store(std::max(value, 0.0f));
        recomputeSteps();
        break;
    case kSidechain:
        mSideChainOn.store(value > 0.5f);
        break;
    case kAttackShape:
        mAttackShapeTarget.store(kShapeScale * value);
        break;
    case kReleaseShape:
        mReleaseShapeTarget.store(kShapeScale * value);
        break;
    default:
        break;
    }
}

void libFXQuietor::reset()
{
    resetTail();
    mThreshold = mThresholdTarget.load();
    mFloor = mFloorTarget.load();
    mAttackShape = mAttackShapeTarget.load();
    mReleaseShape = mReleaseShapeTarget.load();
}

void libFXQuietor::process(float** in, float** sideChain, float** out, int frames, double, bool playing,
                           float* gainTrace)
{
    // Stands ahead of the buffer checks, so a call without frames or buffers still registers the
    // start of playback.
    if (playing && !mWasPlaying) {
        // Playback starts: the gate starts closed, at the floor, with fresh steps.
        mGain = 0.0f;
        mHoldCounter = 0.0f;
        mIsHolding = false;
        mIsAttackRunning = false;
        recomputeSteps();
        mGain = mFloor;
    }
    mWasPlaying = playing;
    if (frames <= 0 || in == nullptr || out == nullptr || in[0] == nullptr || in[1] == nullptr ||
        out[0] == nullptr || out[1] == nullptr) {
        return;
    }
    // Gain, hold and glides stand still during bypass. The copy is skipped when input and output
    // share a buffer, and memmove tolerates partial overlap.
    if (getBypass()) {
        for (int c = 0; c < 2; ++c) {
            if (out[c] != in[c]) {
                std::memmove(out[c], in[c], sizeof(float) * static_cast<size_t>(frames));
            }
        }
        return;
    }
    const bool hasSideChain = sideChain != nullptr && sideChain[0] != nullptr && sideChain[1] != nullptr;
    float* const* detector = mSideChainOn.load(std::memory_order_relaxed) && hasSideChain ? sideChain : in;

    const float thresholdTarget = mThresholdTarget.load(std::memory_order_relaxed);
    const float floorTarget = mFloorTarget.load(std::memory_order_relaxed);
    const float attackShapeTarget = mAttackShapeTarget.load(std::memory_order_relaxed);
    const float releaseShapeTarget = mReleaseShapeTarget.load(std::memory_order_relaxed);
    const float attackStep = mAttackStep.load(std::memory_order_relaxed);
    const float releaseStep = mReleaseStep.load(std::memory_order_relaxed);
    // A hold of 32 ms and an attack of 10 ms at 48000 Hz give 2016 samples. The extra de-click
    // time is not counted.
    const float holdSamples =
        std::floor((mHoldMs.load(std::memory_order_relaxed) + mAttackMs.load(std::memory_order_relaxed)) *
                   mSampleRate / 1000.0f);
    for (int i = 0; i < frames; ++i) {
        mThreshold = glide(mThreshold, thresholdTarget);
        mAttackShape = glide(mAttackShape, attackShapeTarget);
        mReleaseShape = glide(mReleaseShape, releaseShapeTarget);
        const float x = std::max(std::fabs(detector[0][i]), std::fabs(detector[1][i]));

        float shape = 0.0f;
        // The flag keeps this branch running after the detector drops, so a single frame above the
        // threshold opens the gate fully. Each pass reloads the hold counter, which therefore
        // counts from the last attack frame.
        if (x > mThreshold || mIsAttackRunning) {
            mGain += attackStep;
            mIsAttackRunning = true;
            mHoldCounter = holdSamples;
            mIsHolding = true;
            if (mGain >= 1.0f) {
                mIsAttackRunning = false;
            }
            shape = mAttackShape;
        } else if (mIsHolding) {
            // The gain rests at 1 here, and both curves map 1 to 1, so leaving the shape at 0
            // causes no jump when the release begins.
            mHoldCounter -= 1.0f;
            if (mHoldCounter <= 0.0f) {
                mIsHolding = false;
            }
        } else {
            mGain -= releaseStep;
            shape = mReleaseShape;
        }
        mFloor = glide(mFloor, floorTarget);
        // Keeps the shaping input d between 0 and 1. With the gate closed, the release step is
        // undone here each frame and the gain follows the gliding floor.
        mGain = mGain > 1.0f ? 1.0f : std::max(mGain, mFloor);

        float applied = mGain;
        const float open = 1.0f - mFloor;
        if (open > kFloorOpenEnough) {
            const float d = (mGain - mFloor) / open;
            // Both curves keep 0 and 1 in place, and their denominators never fall below 1.
            // Halfway up a ramp (d = 0.5), shape -10 gives 5.5 / 6 = 0.917, shape 10 gives 0.083,
            // and shape 0 leaves 0.5.
            const float e = shape < 0.0f ? (1.0f - shape) * d / (1.0f - shape * d)
                                         : 1.0f - (1.0f + shape) * (1.0f - d) / (1.0f + shape * (1.0f - d));
            applied = mFloor + open * e;
        }
        if (gainTrace != nullptr) {
            gainTrace[i] = applied;
        }
        out[0][i] = in[0][i] * applied;
        out[1][i] = in[1][i] * applied;
    }
    processTail(out, frames);
}

}   // namespace libFX
