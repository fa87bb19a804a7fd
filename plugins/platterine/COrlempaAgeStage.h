// The record simulator's ageing: distortion, sample-and-hold and a closing band, phase-matched dry.
#pragma once

#include "CRSFilter.h"
#include "libFXBitcrusher.h"
#include "libFXDistortion.h"

#include <memory>

namespace libFX {

// Age a (0 .. 1) closes the band from 10 Hz .. 22 kHz to about 330 Hz .. 2.6 kHz and adds drive and
// a lower hold rate; the offset o (-1 .. 1) moves the band up or down. The band is a fourth-order
// Butterworth-squared low-pass and high-pass per channel whose frequencies glide by 0.1 of the
// distance per block. The dry signal passes the all-pass twins of those filters, so a blend of wet
// and dry keeps its phase.
//
// Kept as saved sound relies on it: the hold is scaled by 44100 / rate, so at 48 kHz about every
// twelfth sample is held even at Age 0.
//
// Audio thread (the owner's block), except setSampleRate, setBlockSize and reset.
class COrlempaAgeStage
{
public:
    struct Band
    {
        float lowCutHz;
        float highCutHz;
    };

    COrlempaAgeStage();

    // The band for age and offset (before the filters' own limits of 10 .. 22000 Hz).
    static Band targetsFor(float age, float offset);

    void setSampleRate(float rate);
    void setBlockSize(int frames);
    // Clears every state; the band jumps to its target and is designed again at the next block.
    void reset(float age, float offset);
    // wet (two channels) through distortion, hold and band; dry through the band's all-passes.
    void process(float** wet, float** dry, int frames, float age, float offset);

    Band getCurrentBand() const { return {mLowCutHz, mHighCutHz}; }

private:
    void glideBand(const Band& target);
    void runAllpasses(float** dry, int frames);

    libFXDistortion mDistortion;
    libFXBitcrusher mBitcrusher;
    // Per channel: high-cut (low-pass) and low-cut (high-pass).
    std::unique_ptr<CRSFilter> mHighCut[2];
    std::unique_ptr<CRSFilter> mLowCut[2];
    // The all-pass twins for the dry path, per channel.
    std::unique_ptr<tavic2::BiquadCascade> mHighCutAllpass[2];
    std::unique_ptr<tavic2::BiquadCascade> mLowCutAllpass[2];
    float mLowCutHz = 0.0f;
    float mHighCutHz = 22050.0f;
    bool mLowCutStale = true;
    bool mHighCutStale = true;
};

}   // namespace libFX
