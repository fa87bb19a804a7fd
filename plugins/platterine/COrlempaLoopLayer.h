// One noise layer of the record simulator that plays loops: hum, rumble, crackle or scratch.
#pragma once

#include "CNChannelBuffer.h"
#include "CRSFilter.h"
#include "libFXSamplePlayer.h"

#include <memory>

namespace libFX {

// A layer chooses one of its players (a type), reads that loop into a buffer of its own once per
// block, optionally low-cuts it, and adds it at one of two places in the signal chain: before the
// filter and distortion stages or after them. Every change in type, place, amount or the noises'
// on/off gate is spread over the block as a straight ramp (a type change cross-fades the two loops),
// so none of them steps the waveform.
//
// Per block, audio thread: prepare() at the first place, then addBefore() there and addAfter() at
// the second. setSampleRate, setBlockSize and clearFilters never overlap a block.
class COrlempaLoopLayer
{
public:
    static constexpr int kMaxTypes = 4;

    // players: typeCount players, one per type; withLowCut adds a second-order low-cut per channel
    // whose frequency glides by 0.185 of the distance per block while more than 1 Hz off.
    COrlempaLoopLayer(libFXSamplePlayer* players, int typeCount, bool withLowCut);

    void setSampleRate(float rate);
    void setBlockSize(int frames);
    void clearFilters();

    // Reads this block's loop when the layer sounds anywhere in it: amount is the layer's level,
    // gate 1 while the noises are on (0 while auto-off has silenced them).
    void prepare(int frames, int type, float amount, bool isBefore, float gate, float lowCutHz);
    void addBefore(float** io, int frames) { add(io, frames, mBefore); }
    void addAfter(float** io, int frames) { add(io, frames, mAfter); }

    float getLowCutHz() const { return mLowCutHz; }

private:
    // A value that moves from last block's to this block's across the block.
    struct Ramp
    {
        float start = 0.0f;
        float end = 0.0f;

        void moveTo(float target)
        {
            start = end;
            end = target;
        }
        bool isSilent() const { return start < 1e-19f && end < 1e-19f; }
    };

    void add(float** io, int frames, const Ramp& amount);

    libFXSamplePlayer* mPlayers;
    int mTypeCount;
    Ramp mTypeWeight[kMaxTypes];
    Ramp mBefore;
    Ramp mAfter;
    bool mIsFilled = false;
    Tarsis::CNChannelBuffer mBuffer;
    Tarsis::CNChannelBuffer mTypeBuffer;   // a second loop while the type cross-fades
    std::unique_ptr<CRSFilter> mLowCut[2];
    float mLowCutHz = 10.0f;
};

}   // namespace libFX
