// The two small recurrences of the transient shaper: a parameter smoother and a peak-hold follower.
#pragma once

#include <atomic>
#include <cmath>

namespace Punchform {

// Glides toward its target by a fixed fraction per step and lands on it within 1e-5. The fraction
// is given for 44100 Hz and scales with the rate. The target may be set on any thread; the rest
// belongs to the thread that steps.
class CParameterSmoother
{
public:
    explicit CParameterSmoother(float coefficientAt44100)
        : mCoefficientAt44100(coefficientAt44100), mCoefficient(coefficientAt44100)
    {}

    // Rates that are not positive are ignored.
    void setSampleRate(float rate)
    {
        if (rate > 0.0f) {
            mCoefficient = mCoefficientAt44100 * 44100.0f / rate;
        }
    }
    void setTarget(float value) { mTarget.store(value, std::memory_order_relaxed); }
    float getTarget() const { return mTarget.load(std::memory_order_relaxed); }
    void snapToTarget() { mCurrent = getTarget(); }

    // One step of current toward target.
    static float glide(float current, float target, float coefficient)
    {
        return std::fabs(target - current) < 1e-5f ? target : current + (target - current) * coefficient;
    }
    // One step toward target (the caller reads the target once per block).
    float step(float target)
    {
        mCurrent = glide(mCurrent, target, mCoefficient);
        return mCurrent;
    }
    float getCurrent() const { return mCurrent; }
    // After a block of glide steps on a copy of the current value.
    void setCurrent(float value) { mCurrent = value; }
    float getCoefficient() const { return mCoefficient; }

private:
    float mCoefficientAt44100;
    float mCoefficient;
    float mCurrent = 0.0f;
    std::atomic<float> mTarget{0.0f};
};

// An attack/release follower of a level (>= 0) with a peak hold: an input above the held peak
// jumps the output to it and holds it for the hold length; after that the output moves toward the
// input by the attack or release coefficient per step (a time of 0.1 ms or less rises at once).
// Outputs below 1e-36 become 0, so a follower that falls toward silence never reaches denormal
// numbers; the audible results are the same.
class CPeakHoldFollower
{
public:
    CPeakHoldFollower(float attackMs, float releaseMs, float holdMs)
        : mAttackMs(attackMs), mReleaseMs(releaseMs), mHoldMs(holdMs)
    {
        setSampleRate(44100.0f);
    }

    // exp(-ln 100 / (time x rate)): the distance to a new level falls to 1 % within the time.
    static float coefficientFor(float ms, float rate)
    {
        if (static_cast<double>(ms) <= 0.1) {
            return 0.0f;
        }
        return static_cast<float>(std::exp(-4.605170185988091 / (ms * rate * 0.001)));
    }

    void setSampleRate(float rate)
    {
        mAttack = coefficientFor(mAttackMs, rate);
        mRelease = coefficientFor(mReleaseMs, rate);
        mHoldLength = static_cast<int>(mHoldMs * 0.001 * rate);
    }
    void reset()
    {
        mOutput = 0.0f;
        mHeldPeak = 0.0f;
        mHoldCounter = 0;
    }

    float step(float level)
    {
        int counter = mHoldCounter;
        if (level > mHeldPeak) {
            mHeldPeak = level;
            counter = 0;
        }
        if (counter < mHoldLength) {
            mHoldCounter = counter + 1;
            mOutput = mHeldPeak;
        } else {
            mHoldCounter = mHoldLength;
            mHeldPeak = mOutput;
            const float output = level + (mOutput - level) * (level > mOutput ? mAttack : mRelease);
            mOutput = output < 1e-36f ? 0.0f : output;
        }
        return mOutput;
    }

    // The same as step for a follower without hold (hold time 0, at any rate): the held peak then
    // only ever takes the output, and nothing is held.
    float stepWithoutHold(float level)
    {
        const float output = level + (mOutput - level) * (level > mOutput ? mAttack : mRelease);
        mOutput = output < 1e-36f ? 0.0f : output;
        mHeldPeak = mOutput;
        return mOutput;
    }

    float getOutput() const { return mOutput; }
    float getAttackCoefficient() const { return mAttack; }
    float getReleaseCoefficient() const { return mRelease; }
    int getHoldLength() const { return mHoldLength; }

private:
    float mAttackMs, mReleaseMs, mHoldMs;
    float mAttack = 0.0f, mRelease = 0.0f;
    float mOutput = 0.0f;
    int mHoldLength = 0;
    int mHoldCounter = 0;
    float mHeldPeak = 0.0f;
};

}   // namespace Punchform
