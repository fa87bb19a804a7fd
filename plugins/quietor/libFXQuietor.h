// The gate's engine: linear, shapeable ramps between a floor and full gain, keyed by a threshold.
#pragma once

#include "CFXBase.h"

#include <atomic>

namespace libFX {

// A detector (the louder channel of the main input, or of the side chain, sample by sample, with
// no envelope) is compared with the threshold. Above it the gain ramps linearly up to 1 in the
// attack time (0.1 ms longer with de-click) and an attack, once started, always completes; the gate
// then stays open while the detector stays above and for hold + attack ms after the last such frame,
// and ramps linearly down to the floor (the Mix parameter) in the release time. A crossing during
// the release opens again from where the gain is. The attack and release shapes bend the ramps
// (+1 rises steeply at first, -1 late).
//
// The ramps' steps per sample are computed from the settings when Mix, Attack or Release change, at
// a new sample rate and at the start of playback; a change of de-click alone is heard at the next of
// these (saved projects rely on that). The gain survives reset; the start of playback closes the
// gate (the gain drops to the floor) before its first frame.
//
// Threads: process on the audio thread; setParameter on any thread (single values); de-click from
// the main thread. setSampleRate and reset are serialised with process by the owner.
class libFXQuietor : public CFXBase
{
public:
    // The numeric IDs of the effect's parameter table.
    enum Parameter : int
    {
        kThreshold = 0,   // linear
        kMix = 1,         // the floor, 0..1
        kAttack = 2,      // ms
        kHold = 3,        // ms
        kRelease = 4,     // ms
        kSidechain = 5,
        kAttackShape = 6,    // -1..1
        kReleaseShape = 7,   // -1..1
    };

    static constexpr float kDeclickMs = 0.1f;

    libFXQuietor();
    ~libFXQuietor() override;

    using CFXBase::process;
    // Audio thread. in, sideChain and out hold two channels; a side chain that is missing (or misses
    // a channel) while the side chain is on leaves the detector on the main input. playing is the
    // host's transport. gainTrace, when given, takes the gain applied to each frame. in and out may
    // be the same buffers.
    void process(float** in, float** sideChain, float** out, int frames, double position, bool playing,
                 float* gainTrace);

    // Values that are not finite are ignored; other indexes too.
    void setParameter(int index, float value) override;
    // Recomputes the ramps' steps: their lengths in milliseconds hold at every rate.
    void setSampleRate(float rate) override;
    // Jumps the smoothed threshold, floor and shapes to their targets; the gain, the hold and the
    // attack in progress stay.
    void reset() override;

    void setDeclick(bool on) { mDeclick.store(on); }
    bool isDeclickOn() const { return mDeclick.load(); }
    bool isSideChainOn() const { return mSideChainOn.load(); }

    // For tests: the ramps' steps per sample.
    float getAttackStep() const { return mAttackStep.load(); }
    float getReleaseStep() const { return mReleaseStep.load(); }

private:
    void recomputeSteps();

    float mThreshold = 0.0f;
    std::atomic<float> mThresholdTarget{0.0f};
    float mFloor = 0.0f;
    std::atomic<float> mFloorTarget{0.0f};
    std::atomic<float> mAttackMs{0.0f};
    std::atomic<float> mHoldMs{0.0f};
    std::atomic<float> mReleaseMs{0.0f};
    std::atomic<bool> mSideChainOn{false};
    float mAttackShape = 0.0f;   // s = -20 x AttackShape
    std::atomic<float> mAttackShapeTarget{0.0f};
    float mReleaseShape = 0.0f;   // s = -20 x ReleaseShape
    std::atomic<float> mReleaseShapeTarget{0.0f};
    std::atomic<bool> mDeclick{true};
    std::atomic<float> mAttackStep{0.0f};
    std::atomic<float> mReleaseStep{0.0f};
    float mGain = 0.0f;          // linear, before shaping
    float mHoldCounter = 0.0f;   // samples left in the hold phase
    bool mIsHolding = false;
    bool mIsAttackRunning = false;
    bool mWasPlaying = false;
};

}   // namespace libFX
