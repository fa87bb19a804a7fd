// The Semivo engine: the grain transposer with glides, whole steps and a fixed latency.
#pragma once

#include "CFXBase.h"
#include "CNChannelBuffer.h"
#include "tavic/SemivoGrainAdaptive.h"

#include <atomic>

namespace libFX {

// Runs the grain transposer once per stereo frame and delays its output through a ring so that the
// whole engine is latencyMs late (trunc(latencyMs x rate / 1000) samples) whatever the grain length:
// the transposer delays by half a grain, the ring by the rest. Transpose and pitch modifier glide
// once per call, by 2.8 % of the remaining distance at 44.1 kHz (the transpose's step scales with
// 44100 / rate, the pitch modifier's does not; saved sound relies on both); with whole steps on the
// transpose snaps to whole semitones at once. Semitones reach the transposer as a coarse and a fine
// part whose sum is transpose + pitch modifier + fine. Mix and feedback move to a new setting in a
// straight line over one call, and the ring's delay follows the transposer's half grain frame by
// frame, so that none of them jumps while the grain glides or a setting changes.
//
// Threads: process on the audio thread. setParameter and setAntiAliasing on any thread: they store
// single values (relaxed atomics) that the audio thread hands to the transposer at the start of its
// next call; the anti-alias switch's filter reset waits for that moment too. reset and
// setSampleRate clear or reallocate the lines and the ring: they must not overlap process (the
// shell calls reset at a block start and changes the rate under its process lock).
class libFXSemivo : public CFXBase
{
public:
    enum Parameter : int
    {
        kTranspose = 0,   // semitones
        kFine = 1,        // semitones, -1 .. 1
        kMix = 2,         // 0 .. 1
        kGrainSize = 3,   // milliseconds
        kFeedback = 4,    // 0 .. 1: a feedback factor of 0 .. 0.9
        kTransposeSteps = 5,
        kPitchMod = 6,   // semitones
    };

    static constexpr float kGlideFactor = 0.028f;

    explicit libFXSemivo(float latencyMs);
    ~libFXSemivo() override;

    // The position is not used.
    void process(float** in, float** out, int frames, double position) override;
    // Positive finite rates only; reallocates the ring (zeroed) and starts it again at slot 0.
    void setSampleRate(float rate) override;
    // Indexes as Parameter; others and values that are not finite are ignored.
    void setParameter(int index, float value) override;
    void reset() override;

    // Any thread: kept at once; the transposer takes a real change at the start of the next call
    // (and cross-fades into it), switching on what is on already changes nothing.
    void setAntiAliasing(bool on);
    bool isAntiAliasing() const { return mAntiAliasing.load(std::memory_order_relaxed); }
    // The ring length R: what the engine delays by, in samples at the current rate.
    int getLatencySamples() const { return mRingLength; }

    // For tests: the glide state and the transposer as the audio thread last left them.
    float getWorkingTranspose() const { return mWorkingTranspose.load(std::memory_order_relaxed); }
    float getWorkingPitchModifier() const { return mWorkingPitchModifier; }
    float getTransposeGlideFactor() const { return mTransposeGlide; }
    float getPitchModifierGlideFactor() const { return mPitchModifierGlide; }
    int getRingPosition() const { return mRingPosition; }
    const tavic::SemivoGrainAdaptive& getCore() const { return mCore; }

private:
    // Audio thread (or while nothing processes): the stored grain and anti-alias switch into the
    // transposer; mix and feedback too when snapping (else process ramps them).
    void applySettings(bool snapMixAndFeedback);
    void applyDetune();
    static float snapToWholeStep(float semitones);

    std::atomic<float> mWorkingTranspose{0.0f};   // also set by setParameter when snapping
    std::atomic<float> mSetTranspose{0.0f};
    float mTransposeGlide = kGlideFactor;
    std::atomic<float> mFine{0.0f};
    float mWorkingPitchModifier = 0.0f;
    std::atomic<float> mSetPitchModifier{0.0f};
    float mPitchModifierGlide = kGlideFactor;
    std::atomic<bool> mWholeSteps{false};
    std::atomic<float> mMix{1.0f};
    std::atomic<float> mGrainMs{25.0f};
    std::atomic<float> mFeedback{0.0f};
    double mMixInUse = 1.0;        // audio thread: what the transposer has now
    double mFeedbackInUse = 0.0;   // audio thread: the transposer's feedback factor now
    std::atomic<bool> mAntiAliasing{true};
    std::atomic<bool> mAntiAliasingChanged{false};
    tavic::SemivoGrainAdaptive mCore;
    Tarsis::CNChannelBuffer mRing;
    float mLatencyMs;
    int mRingLength;
    int mRingPosition = 0;
};

}   // namespace libFX
