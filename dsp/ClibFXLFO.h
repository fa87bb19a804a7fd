// Table LFO: a phase accumulator, one of 26 shapes, and song-position restarts.
#pragma once

#include "LFOShapes.h"

namespace libFX {

// Each LFO belongs to one engine and runs on that engine's processing thread; it takes
// no lock. Setters may be called between blocks on the same thread.
//
// Call order for tempo sync: set rate, frequency, start phase and shape, then reset()
// at the block's song position; process() once per block or per control chunk.
class ClibFXLFO
{
public:
    ClibFXLFO();
    ClibFXLFO(const ClibFXLFO& other);
    ClibFXLFO& operator=(const ClibFXLFO& other);
    virtual ~ClibFXLFO() = default;

    // Points the LFO at another phase record (a derived LFO's own); null is ignored.
    virtual void setLFOData(fast_lfo_t* data);
    // Replaces the shape function; null is ignored. setShape() hands its function here,
    // so a derived class that overrides this sees every shape change.
    virtual void setLFOFunction(LFOShapeFunction function);

    // The shape's value at the current phase, then the phase advances by n samples.
    float process(int n);
    // Restarts the phase at a song position in samples.
    void reset(double songPositionSamples);

    void setSampleRate(float rate);   // non-positive is taken as 1
    void setFrequency(double hz);     // non-positive is taken as 1 Hz
    void setStartPhase(float phase);
    void setShape(int shapeIndex);   // outside 0 .. 25 is ignored

    // Samples from the position to the next cycle start: 0 exactly at a cycle start.
    // A cycle shorter than one sample gives 0.
    int getCurrentSyncDelta(double songPositionSamples) const;

    float getSampleRate() const { return mSampleRate; }
    double getFrequency() const { return mFrequencyHz; }
    float getStartPhase() const { return mStartPhase; }
    float getPhaseOffset() const { return mPhaseOffset; }
    int getShape() const { return mShapeIndex; }
    const fast_lfo_t* getLFOData() const { return mData; }

private:
    void recalculateIncrement();
    // Fraction of a cycle position in 0 .. 1, with the start phase and shape offset added.
    double cyclePosition(double cycles) const;

    LFOShapeFunction mFunction = LFO_sine;
    fast_lfo_t* mData = nullptr;   // mOwnData unless a derived LFO hands in its own
    fast_lfo_t mOwnData{};
    float mSampleRate = 44100.0f;
    double mFrequencyHz = 1.0;
    float mStartPhase = 0.0f;
    float mPhaseOffset = 0.0f;
    int mShapeIndex = 3;   // the sine, which is mFunction's initial value
};

}   // namespace libFX
