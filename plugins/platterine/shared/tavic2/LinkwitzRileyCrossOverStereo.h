// A stereo Linkwitz-Riley split: one crossover per channel, tuned alike.
#pragma once

#include "tavic2/LinkwitzRileyCrossOver.h"

namespace tavic2 {

// The owner gives both channels the same rate, frequency and slope (the setters here do that).
// The active flag is bookkeeping for owners and editors: processing never consults it, an inactive
// split still splits. Threads as LinkwitzRileyCrossOver.
class LinkwitzRileyCrossOverStereo
{
public:
    static constexpr int kMaxOrder = 8;   // slopes up to 96 dB per octave

    explicit LinkwitzRileyCrossOverStereo(int maxOrder = kMaxOrder);

    // One stereo sample frame: each channel's low and high band. A channel's low output may be the
    // same location as its input. Audio thread.
    inline void getSampleFrame(float* inL, float* inR, float* lowL, float* lowR, float* highL, float* highR);

    // Both channels alike.
    void setSampleRate(double rate);
    void setCrossoverFrequency(double hz);
    void setSlope(int dBPerOctave);
    void resetBuffers();
    void resetNonFiniteState();   // audio thread, once per block

    void setActive(bool active) { mIsActive = active; }
    bool isActive() const { return mIsActive; }
    LinkwitzRileyCrossOver& left() { return mLeft; }
    LinkwitzRileyCrossOver& right() { return mRight; }

private:
    // Declared left first: the right crossover is destroyed first.
    LinkwitzRileyCrossOver mLeft;
    LinkwitzRileyCrossOver mRight;
    bool mIsActive = true;
};

inline void LinkwitzRileyCrossOverStereo::getSampleFrame(float* inL, float* inR, float* lowL, float* lowR,
                                                         float* highL, float* highR)
{
    mLeft.processSample(*inL, *lowL, *highL);
    mRight.processSample(*inR, *lowR, *highR);
}

}   // namespace tavic2
