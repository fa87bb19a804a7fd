// Turntable wow: the signal through a slowly swept delay at the platter's turning rate.
#pragma once

#include "CVibrato.h"

namespace libFX {

// The depth follows its target by 0.0001 per sample and goes to the vibrato every sample; the rate
// is 0.55 Hz at 33 rpm and 0.75 Hz at 45 rpm.
//
// The vibrato delays by at least one sample and keeps old signal in its rings, so it is never
// switched in or out abruptly: it starts from clean rings and fades in over kFadeFrames, and when
// the target falls to 0 it runs on until its delay has glided back to that one sample, then fades
// out. Audio thread (the owner's block), except setSampleRate and reset, which never overlap it.
class COrlempaWow
{
public:
    static constexpr int kFadeFrames = 64;

    COrlempaWow();

    void setSampleRate(float rate) { mVibrato.setSampleRate(rate); }
    // The smoothed depth jumps to depth; the rings are cleared.
    void reset(float depth);
    // Both channels of io in place; target is the wow amount times the smoothed mix.
    void process(float** io, int frames, float target, bool isFast);

    bool isRunning() const { return mIsRunning; }
    float getDepth() const { return mDepth; }

private:
    void start();

    DSP::FX::CVibrato mVibrato;
    float mDepth = 0.0f;
    bool mIsRunning = false;
    bool mIsFast = false;
    int mFade = 0;   // frames of the current fade still to go
    bool mIsFadingIn = false;
};

}   // namespace libFX
