// The transient shaper band's detectors, followers and gain, frame by frame.
#include "CTransientBand.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace libFX {

namespace {

// Every detection level is at least this, so silence looks like a steady quiet signal and the
// detectors have a positive value to compare with.
constexpr float kLevelFloor = 0.00031622776f;     // -70 dB
// One dB above the level floor, so a window that holds nothing but the floor does not count as a
// sustain phase.
constexpr float kSustainFloor = 0.00035481335f;   // -69 dB
// Larger levels, infinities and NaN are left out of the detection.
constexpr float kLargestLevel = 1e30f;

// 10^x for |x| <= 0.6 (the attack gain's exponent): 2^(x log2 10) as 2^n x 2^f with f in
// [-0.5, 0.5) from a Taylor series to the 7th power (within 1e-7 of powf), 10^0 exactly 1. Inline and
// free of calls, so the gain loop vectorises.
inline float exp10Small(float x)
{
    const float y = x * 3.32192809f;
    // Rounds y to the nearest integer. A cast cuts toward zero, so the offset of 4 keeps the sum
    // positive for the allowed range: x = -0.6 gives y = -1.993, then 2.507, 2 and n = -2. A wider
    // range of x would need a larger offset.
    const int n = static_cast<int>(y + 4.5f) - 4;
    const float f = y - static_cast<float>(n);
    // Horner's scheme; the coefficients are (ln 2)^k / k! from k = 7 down to 0.
    float p = 1.5252734e-5f;
    p = p * f + 1.5403530e-4f;
    p = p * f + 1.3333558e-3f;
    p = p * f + 9.6181291e-3f;
    p = p * f + 5.5504109e-2f;
    p = p * f + 2.4022651e-1f;
    p = p * f + 6.9314718e-1f;
    p = p * f + 1.0f;
    // Writes 2^n directly into the exponent bits of a float. n lies between -2 and 2, so the
    // biased exponent is 125 to 129. For x = -0.6 this gives 1.00476 x 0.25 = 0.2512, which is -12
    // dB.
    return p * std::bit_cast<float>((n + 127) << 23);
}

inline float detectionLevel(float left, float right)
{
    float level = kLevelFloor;
    const float l = std::fabs(left);
    const float r = std::fabs(right);
    // A NaN fails the first comparison and an infinity the second, so either leaves the level as
    // it was. The channels are tested separately: NaN on the left and 0.2 on the right still give
    // 0.2.
    level = (l > level && l <= kLargestLevel) ? l : level;
    level = (r > level && r <= kLargestLevel) ? r : level;
    return level;
}

}   // namespace

CTransientBand::CTransientBand() = default;

void CTransientBand::setSampleRate(float rate)
{
    // The negated comparison also turns away NaN, which a test for rate <= 0 would let through.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        return;
    }
    mSampleRate = rate;
    for (Punchform::CParameterSmoother* smoother : {&mAttackBoost, &mSustainBoost, &mSensitivity}) {
        smoother->setSampleRate(rate);
    }
    mWindowA.setSampleRate(rate);
    mWindowB.setSampleRate(rate);
    for (Punchform::CPeakHoldFollower* follower : {&mFastAttack, &mFastSustain, &mSlowAttack, &mSlowSustain,
                                                   &mSustainGain, &mSustainDisplay, &mAttackEnvelope}) {
        follower->setSampleRate(rate);
    }
    // At 44100 Hz this is 3307 samples. The running counter is not touched here; reset sets it to
    // the new hold-off.
    mTriggerHoldOff = static_cast<int>(0.075 * rate);
}

void CTransientBand::reset()
{
    mAttackBoost.snapToTarget();
    mSustainBoost.snapToTarget();
    mSensitivity.snapToTarget();
    mWindowA.reset();
    mWindowB.reset();
    for (Punchform::CPeakHoldFollower* follower :
         {&mFastAttack, &mSlowAttack, &mFastSustain, &mSlowSustain, &mAttackEnvelope}) {
        follower->reset();
    }
    // The first frame counts one further, which is already above the hold-off.
    mTriggerCounter = mTriggerHoldOff;
}

void CTransientBand::process(float* left, float* right, int frames, float* const* display)
{
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, kRunFrames);
        if (display != nullptr) {
            // run counts its frames from 0, so the display pointers move along with the audio. A
            // block of 600 runs as 256, 256 and 88.
            float* const shifted[kDisplayChannels] = {display[0] + done, display[1] + done, display[2] + done,
                                                      display[3] + done, display[4] + done, display[5] + done,
                                                      display[6] + done};
            run<true>(left + done, right + done, n, shifted);
        } else {
            run<false>(left + done, right + done, n, nullptr);
        }
        done += n;
    }
}

// Works in passes: levels, transients, sustain, then the gains. More than kRunFrames frames would
// overrun the stack arrays.
template <bool kDisplay>
void CTransientBand::run(float* left, float* right, int frames, float* const* display)
{
    using Punchform::CParameterSmoother;
    using Punchform::CPeakHoldFollower;
    // The detection does not depend on the gains, and transients and sustain do not depend on each
    // other: each runs in a loop of its own over the block, on local copies of its state (stores
    // into the sample buffers cannot touch locals, so the compiler keeps them in registers).
    float levels[kRunFrames];
    float attackExponents[kRunFrames];
    float sustainGains[kRunFrames];
    for (int i = 0; i < frames; ++i) {
        levels[i] = detectionLevel(left[i], right[i]);
    }
    if constexpr (kDisplay) {
        // The copies are taken here because the last loop overwrites the samples in place.
        std::memcpy(display[kDisplayLeft], left, sizeof(float) * static_cast<size_t>(frames));
        std::memcpy(display[kDisplayRight], right, sizeof(float) * static_cast<size_t>(frames));
    }
    const float smoothing = mSensitivity.getCoefficient();   // the three smoothers share it

    // Transients.
    {
        const float sensitivityTarget = mSensitivity.getTarget();
        const float attackTarget = mAttackBoost.getTarget();
        float s = mSensitivity.getCurrent();
        float a = mAttackBoost.getCurrent();
        CBufferMAxEnvelope::Cursor window = mWindowA.cursor();
        CPeakHoldFollower fastFollower = mFastAttack, slowFollower = mSlowAttack,
                          envelopeFollower = mAttackEnvelope;
        const int holdOff = mTriggerHoldOff;
        int triggerCounter = mTriggerCounter;
        for (int i = 0; i < frames; ++i) {
            s = CParameterSmoother::glide(s, sensitivityTarget, smoothing);
            const float maximum = window.step(levels[i]);
            const float fast = fastFollower.step(maximum);
            const float slow = slowFollower.stepWithoutHold(maximum);
            // The floor test also rules out a division by zero. The ratio runs from 0, when the
            // slow follower has caught up, towards 1 at a sudden onset.
            const float ratio = fast > kLevelFloor ? std::max(0.0f, fast - slow) / fast : 0.0f;
            const int next = triggerCounter + 1;
            float trigger = 0.0f;
            // Full sensitivity gives s = 0.65 and triggers above a ratio of 0.35. Sensitivity 0
            // asks for more than 1, which the ratio does not reach, so nothing triggers.
            if (ratio > 1.0f - s && next > holdOff) {
                trigger = 1.0f;
                triggerCounter = 0;
            } else {
                // Stopping at holdOff + 1 keeps the counter from overflowing in long stretches
                // without a trigger.
                triggerCounter = std::min(next, holdOff + 1);
            }
            const float envelope = envelopeFollower.step(trigger);
            a = CParameterSmoother::glide(a, attackTarget, smoothing);
            // Envelope and boost are at most 1 in magnitude, so the exponent stays within the 0.6
            // that exp10Small allows. Full boost at half envelope gives 10^0.3, about twice the
            // level.
            attackExponents[i] = 0.6f * envelope * a;
            if constexpr (kDisplay) {
                display[kDisplayRatio][i] = ratio;
                display[kDisplayAttack][i] = envelope;
                display[kDisplayAttackBoosted][i] = envelope * a;
            }
        }
        // The loop worked on copies; without these stores each run would start again from the old
        // state.
        mSensitivity.setCurrent(s);
        mAttackBoost.setCurrent(a);
        mWindowA.store(window);
        mFastAttack = fastFollower;
        mSlowAttack = slowFollower;
        mAttackEnvelope = envelopeFollower;
        mTriggerCounter = triggerCounter;
    }

    // Sustain.
    {
        const float sustainTarget = mSustainBoost.getTarget();
        float u = mSustainBoost.getCurrent();
        CBufferMAxEnvelope::Cursor window = mWindowB.cursor();
        CPeakHoldFollower fastFollower = mFastSustain, slowFollower = mSlowSustain;
        CPeakHoldFollower gainFollower = mSustainGain, displayFollower = mSustainDisplay;
        for (int i = 0; i < frames; ++i) {
            const float maximum = window.step(levels[i]);
            const float fast = fastFollower.step(maximum);
            const float slow = slowFollower.stepWithoutHold(maximum);
            const auto q = static_cast<float>(0.95 * static_cast<double>(slow));
            u = CParameterSmoother::glide(u, sustainTarget, smoothing);
            // Above 1 the fast follower has dropped below 0.95 of the slow one, which marks a
            // tail. Near silence the ratio is fixed at 1, which asks for no change.
            const float r = maximum > kSustainFloor ? q / fast : 1.0f;
            const float followedGain = gainFollower.stepWithoutHold(1.0f / std::max(1.0f, r));
            // With q = 0.38 and fast = 0.19 the follower heads for 0.5. A negative boost uses that
            // gain as it is, a positive one its reciprocal, 2.
            const float g = u < 0.0f ? followedGain : 1.0f / followedGain;
            // The boost's magnitude blends between no change and the full gain: at a settled 0.5,
            // a boost of -0.5 gives 0.75 and one of +0.5 gives 1.5. At 0 the result is exactly 1.
            sustainGains[i] = std::fabs(u) * (g - 1.0f) + 1.0f;
            const float activity = q > 0.0f ? std::max(0.0f, q - fast) / q : 0.0f;
            // Steps even when no display is attached, so the envelope is up to date once one is.
            const float envelope = displayFollower.stepWithoutHold(activity);
            if constexpr (kDisplay) {
                display[kDisplaySustain][i] = envelope;
                display[kDisplaySustainBoosted][i] = envelope * u;
            }
        }
        mSustainBoost.setCurrent(u);
        mWindowB.store(window);
        mFastSustain = fastFollower;
        mSlowSustain = slowFollower;
        mSustainGain = gainFollower;
        mSustainDisplay = displayFollower;
    }

    // The gains.
    for (int i = 0; i < frames; ++i) {
        // One gain serves both channels, which keeps the stereo balance. With both boosts at 0 it
        // is exactly 1 and the samples pass unchanged.
        const float gain = exp10Small(attackExponents[i]) * sustainGains[i];
        left[i] *= gain;
        right[i] *= gain;
    }
}

}   // namespace libFX
