// A stereo Linkwitz-Riley split: one crossover per channel, tuned alike.
#pragma once

#include "tavic2/LinkwitzRileyCrossOver.h"
#include "tavic2/StereoLanes.h"

namespace tavic2 {

// The owner gives both channels the same rate, frequency and slope (the setters here do that: the
// left crossover is designed and the right one copies it). Both channels are processed together in
// one pair of lanes, with the left crossover's coefficients and states of the split's own, so a
// frame costs little more than one channel; the results equal those of the two crossovers run
// one by one. The active flag is bookkeeping for owners and editors: processing never consults it, an
// inactive split still splits. Threads as LinkwitzRileyCrossOver.
class LinkwitzRileyCrossOverStereo
{
public:
    static constexpr int kMaxOrder = 2 * StereoCascadeState::kMaxStages;   // slopes up to 96 dB per octave

    // maxOrder is limited to kMaxOrder (every user passes 8).
    explicit LinkwitzRileyCrossOverStereo(int maxOrder = kMaxOrder);

    // One stereo sample frame: each channel's low and high band. A channel's low output may be the
    // same location as its input. Audio thread.
    inline void getSampleFrame(float* inL, float* inR, float* lowL, float* lowR, float* highL, float* highR);

    // A block of frames, the same as getSampleFrame on each frame in turn but with the states kept
    // in registers across the block. Low outputs may be the inputs. Audio thread.
    void processBlock(const float* inL, const float* inR, float* lowL, float* lowR, float* highL,
                      float* highR, int frames);

    // Both channels alike.
    void setSampleRate(double rate);
    void setCrossoverFrequency(double hz);
    void setSlope(int dBPerOctave);
    void resetBuffers();
    void resetNonFiniteState();   // audio thread, once per block

    void setActive(bool active) { mIsActive = active; }
    bool isActive() const { return mIsActive; }
    // The designs of the two channels (their own states are not used by getSampleFrame).
    LinkwitzRileyCrossOver& left() { return mLeft; }
    LinkwitzRileyCrossOver& right() { return mRight; }

private:
    template <int kStages>
    void processBlockOf(const float* inL, const float* inR, float* lowL, float* lowR, float* highL,
                        float* highR, int frames);

    // Declared left first: the right crossover is destroyed first.
    LinkwitzRileyCrossOver mLeft;
    LinkwitzRileyCrossOver mRight;
    StereoCascadeState mFirstLowPassState;
    StereoCascadeState mSecondLowPassState;
    StereoCascadeState mAllpassState;
    bool mIsActive = true;
};

inline void LinkwitzRileyCrossOverStereo::getSampleFrame(float* inL, float* inR, float* lowL, float* lowR,
                                                         float* highL, float* highR)
{
    // As LinkwitzRileyCrossOver::processSample, on both lanes.
    const StereoLanes x = StereoLanes{*inL, *inR} + 1e-19;
    const StereoLanes once = roundToFloat(runDirectForm2(mLeft.getFirstLowPass(), mFirstLowPassState, x));
    const StereoFloats low = __builtin_convertvector(
        runDirectForm2(mLeft.getSecondLowPass(), mSecondLowPassState, once + 1e-19), StereoFloats);
    const StereoFloats allpass =
        __builtin_convertvector(runDirectForm2(mLeft.getAllpass(), mAllpassState, x), StereoFloats);
    const StereoFloats high = allpass - low;
    *lowL = low[0];
    *lowR = low[1];
    *highL = high[0];
    *highR = high[1];
}

}   // namespace tavic2
