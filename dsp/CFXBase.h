// Base class of every effect's DSP engine.
#pragma once

#include <cstdint>

namespace libFX {

// One row of an effect's parameter range table: the plain range and curve a parameter was created
// with. The owning effect fills one record per parameter id and hands the table to its engine.
struct ParameterRange
{
    float min;
    float max;
    float curve;
};

// What every engine shares: sample rate, host tempo, bypass flag, preferred block size, the effect's
// range table and a silence detector that tells when an effect's tail has died away.
//
// Setters run on the host's main thread, process/processTail/isActive on the audio thread. The
// members are plain values; an engine whose setters change larger state guards that itself.
class CFXBase
{
public:
    CFXBase() = default;
    virtual ~CFXBase() = default;

    // Audio thread: n samples of the stereo input (channel 0 left, 1 right) into the stereo output;
    // position is the host's sample position of the first sample. The base writes nothing.
    virtual void process(float** in, float** out, int n, double position);

    virtual void setSampleRate(float rate);
    virtual float getSampleRate();
    virtual void setTempo(float bpm);
    virtual float getTempo();
    // Any thread: the base ignores parameters.
    virtual void setParameter(int index, float value);
    // The base only restarts the silence count.
    virtual void reset();

    // Audio thread: counts whole blocks in which both channels stay within +-1e-10 and restarts the
    // count at the first louder sample. A NaN counts as silent.
    virtual void processTail(float** buffers, int n);
    virtual void setTailLength(int samples);
    // True while fewer than tail-length silent samples have passed; always false for tail length 0.
    virtual bool isActive();
    virtual void resetTail();
    virtual void setBypass(bool bypass);
    virtual bool getBypass();
    virtual void setBlockSize(int frames);

    // Main thread, right after construction: the owner's range table (one record per parameter id);
    // null (the default) means engines work on plain values.
    void setRangeTable(const ParameterRange* table) { mRangeTable = table; }
    const ParameterRange* getRangeTable() const { return mRangeTable; }

protected:
    const ParameterRange* mRangeTable = nullptr;   // not owned
    bool mBypass = false;
    float mTempo = 120.0f;          // beats per minute
    float mSampleRate = 44100.0f;   // Hz
    int64_t mTailLength = 0;        // silent samples after which the engine counts as inactive
    int64_t mSilentRun = 0;         // consecutive silent samples seen so far, in whole blocks
    int mBlockSize = 512;           // block size the host announced
};

}   // namespace libFX
