// Base of the simple per-sample oscillators.
#pragma once

#include <cstdint>

namespace DSP {
namespace Generators {

// An oscillator belongs to one owner and runs on that owner's thread; nothing locks.
// Members recompute their increments in recalculate(), which the rate and frequency
// setters call.
class GeneratorBase
{
public:
    virtual ~GeneratorBase() = default;

    virtual void setSampleRate(double rate);
    virtual double getSampleRate() const { return mSampleRate; }
    virtual void recalculate() {}
    // Members limit the frequency to at most rate / 2 - 10 Hz before storing it.
    virtual void setFrequency(double hz);
    virtual double getFrequency() const { return mFrequencyHz; }
    virtual double getSample_double() { return getSample_float(); }
    virtual float getSample_float() = 0;
    virtual void processBuffer(double* out, long n);
    virtual void processBuffer(float* out, long n);
    virtual void reset() {}
    virtual void init() {}
    // Start offset in cycles.
    virtual void setStartOffset(double offset) { mStartOffset = offset; }
    virtual void setCurrentPhase(double /*phase*/) {}

    // Next value of the random oscillators' generator, -1 .. 0.99994; advances the state.
    static float drawRandomValue(uint32_t& state, int32_t multiplier);

protected:
    // The highest frequency a member stores at the current rate.
    double limitFrequency(double hz) const;

    double mStartOffset = 0.0;
    double mSampleRate = 44100.0;
    double mFrequencyHz = 100.0;
};

}   // namespace Generators
}   // namespace DSP
