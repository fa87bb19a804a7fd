// LFO that owns one oscillator and restarts it at the start of every cycle.
#pragma once

#include "GeneratorBase.h"

#include <cstdint>

namespace DSP {
namespace Generators {

// Used on one thread (the display that draws the random LFO shapes). Setting rate,
// frequency, start offset and shape and then calling init() before each drawing makes
// the random sequence restart, so every redraw shows the same picture.
class LFO
{
public:
    enum Shape : int
    {
        kSine = 0,
        kTriangle = 1,
        kSaw = 2,
        kDoubleSine = 3,
        kDoubleAbsSine = 4,
        kRandomSquare = 5,
        kRandomSquareToRamp = 6,
    };

    LFO();
    virtual ~LFO();
    LFO(const LFO&) = delete;
    LFO& operator=(const LFO&) = delete;

    // Replaces the oscillator (allocates); selecting the current shape does nothing.
    // Unknown values select the sine.
    void setShape(int shape);
    // Kept between a small positive minimum and the sample rate, so that a cycle lasts at
    // least one sample.
    void setFrequency(double hz);
    // The cycle length follows at the next frequency or shape change, or cycle start.
    void setSampleRate(double rate);
    void setStartOffset(float offset);
    void init();
    float getSample_float();

    int getShape() const { return mShape; }
    double getFrequency() const { return mFrequencyHz; }
    int64_t getCycleLength() const { return mCycleLength; }

    static constexpr double kMinimumFrequencyHz = 0.001;

private:
    static GeneratorBase* createOscillator(int shape);
    void recalculateCycleLength();

    int64_t mSamplesLeft = 0;
    double mSampleRate = 44100.0;
    double mFrequencyHz = 10.0;
    int mShape = -1;
    double mPendingPhase = 0.0;
    GeneratorBase* mOscillator = nullptr;   // owned
    float mStartOffset = 0.0f;
    int64_t mCycleLength = 0;
};

}   // namespace Generators
}   // namespace DSP
