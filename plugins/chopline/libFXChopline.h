// The Chopline's DSP wrapper: parameters into the gate engine, and the engine's clock on the host's.
#pragma once

#include "CChopline.h"
#include "CFXBase.h"
#include "CHostTimeInfo.h"
#include "CRelaxed.h"
#include "ChoplineParameters.h"

namespace libFX {

// Owns one gate engine. While the host plays (free run off) the engine's clock is placed at the
// host's position at every call, so tempo changes and song jumps take effect at once; the effect
// calls in sub-blocks of 1 ms. With free run on the clock is placed once when the transport starts
// (or whenever it is not running) and counts on by itself. With the transport stopped and free
// run off the audio passes unchanged.
//
// Threads: process and reset on the audio thread; setParameter, setTempo and setSampleRate on
// whichever thread changes them (single values, no lock).
class libFXChopline : public CFXBase
{
public:
    libFXChopline();
    ~libFXChopline() override;

    void setSampleRate(float rate) override;   // not positive and finite: ignored
    void setTempo(float bpm) override;         // likewise
    // index: a row of gChoplineParams. A value that is not finite is ignored; other indexes do
    // nothing.
    void setParameter(int index, float value) override;
    void reset() override;
    // Audio thread: out = in gated by the pattern at the host's position (time.quarterNotePosition,
    // time.playing). in and out may be the same buffers.
    void process(float** in, float** out, int frames, Tarsis::CHostTimeInfo& time);
    using CFXBase::process;

    CChopline* getChopline() { return &mChopline; }
    bool isFreeRunning() const { return mFreeRun; }
    int getOffset() const { return mOffset; }

private:
    // The pattern position in samples of a song position in quarter notes; one whole pattern length
    // is added so that offsets down to minus the length stay positive.
    double positionInSamples(double quarterNotes) const;

    CChopline mChopline;
    bool mWasPlaying = false;   // audio thread
    Chopline::CRelaxed<bool> mFreeRun{false};
    Chopline::CRelaxed<int> mOffset{0};
    Chopline::CRelaxed<int> mSpeedIndex{0};
    Chopline::CRelaxed<int> mPatternLength{0};
};

}   // namespace libFX
