// One band of the transient shaper: transient and sustain detection turned into a per-sample gain.
#pragma once

#include "CBufferMAxEnvelope.h"
#include "PunchformFollowers.h"

#include <algorithm>

namespace libFX {

// Per frame: the louder channel's level (at least -70 dB) feeds a 10 ms and a 20 ms window maximum.
// A transient is where the fast follower of the 10 ms maximum exceeds its slow follower by more
// than the fraction 1 - 0.65 x sensitivity of itself; each trigger (at most one per 75 ms) opens the
// attack envelope (5 ms hold, 90 ms release), which lifts or lowers the frame by up to 12 dB with the
// attack boost. The sustain phase is where 0.95 x the slow follower of the 20 ms maximum exceeds the
// fast one; there a gain that builds up over about 100 ms and ends at once lowers the tail (negative
// sustain boost) or raises it (positive), scaled by the boost's magnitude.
//
// Samples that are not finite (or beyond 1e30) do not reach the detectors: they pass through the
// gain as they are, and the band's state stays finite.
//
// Threads: process and reset on the audio thread; the targets from any thread; setSampleRate
// (allocates) where processing is held off.
class CTransientBand
{
public:
    // What process writes per frame into the band's display channels.
    enum DisplayChannel : int
    {
        kDisplayLeft,   // the frame before the gain
        kDisplayRight,
        kDisplayRatio,            // transient ratio
        kDisplayAttack,           // attack envelope
        kDisplaySustain,          // sustain envelope
        kDisplayAttackBoosted,    // attack envelope x attack boost
        kDisplaySustainBoosted,   // sustain envelope x sustain boost
        kDisplayChannels
    };

    CTransientBand();

    void setSampleRate(float rate);   // rates that are not positive are ignored
    // Smoothers on their targets, windows emptied, detectors at rest, a trigger allowed at once. The
    // sustain gain and sustain display followers keep their state.
    void reset();

    void setSensitivity(float sense) { mSensitivity.setTarget(0.65f * sense); }
    // Boosts are limited to -1 .. 1 (at most 12 dB of attack gain either way).
    void setAttackBoost(float boost) { mAttackBoost.setTarget(std::clamp(boost, -1.0f, 1.0f)); }
    void setSustainBoost(float boost) { mSustainBoost.setTarget(std::clamp(boost, -1.0f, 1.0f)); }

    // frames frames in place; display (kDisplayChannels pointers, or null for none) gets one value
    // per frame.
    void process(float* left, float* right, int frames, float* const* display);

    float getSampleRate() const { return mSampleRate; }
    float getSensitivityTarget() const { return mSensitivity.getTarget(); }
    float getAttackBoostTarget() const { return mAttackBoost.getTarget(); }
    float getSustainBoostTarget() const { return mSustainBoost.getTarget(); }
    int getTriggerHoldOff() const { return mTriggerHoldOff; }
    const Punchform::CPeakHoldFollower& getAttackEnvelopeFollower() const { return mAttackEnvelope; }
    const Punchform::CPeakHoldFollower& getFastAttackFollower() const { return mFastAttack; }
    const Punchform::CPeakHoldFollower& getSlowSustainFollower() const { return mSlowSustain; }
    const CBufferMAxEnvelope& getWindowA() const { return mWindowA; }
    const CBufferMAxEnvelope& getWindowB() const { return mWindowB; }

private:
    static constexpr int kRunFrames = 256;   // frames per run (a stack buffer's worth)

    // At most kRunFrames frames.
    template <bool kDisplay> void run(float* left, float* right, int frames, float* const* display);

    float mSampleRate = 44100.0f;
    Punchform::CParameterSmoother mAttackBoost{0.005f};
    Punchform::CParameterSmoother mSustainBoost{0.005f};
    Punchform::CParameterSmoother mSensitivity{0.005f};   // target 0.65 x Sense
    CBufferMAxEnvelope mWindowA{10.0f};
    CBufferMAxEnvelope mWindowB{20.0f};
    Punchform::CPeakHoldFollower mFastAttack{0.1f, 50.0f, 3.0f};
    Punchform::CPeakHoldFollower mFastSustain{0.1f, 50.0f, 3.0f};
    Punchform::CPeakHoldFollower mSlowAttack{100.0f, 60.0f, 0.0f};
    Punchform::CPeakHoldFollower mSlowSustain{50.0f, 3500.0f, 0.0f};
    Punchform::CPeakHoldFollower mSustainGain{0.0f, 100.0f, 0.0f};
    Punchform::CPeakHoldFollower mSustainDisplay{150.0f, 25.0f, 0.0f};
    Punchform::CPeakHoldFollower mAttackEnvelope{0.1f, 90.0f, 5.0f};
    int mTriggerHoldOff = 0;   // samples; 0 until the first rate
    int mTriggerCounter = 0;   // saturates just above the hold-off
};

}   // namespace libFX
