// Random square: a held random value, replaced four times per cycle.
#pragma once

#include "GeneratorBase.h"

#include <cstdint>

namespace DSP {
namespace Generators {

// The values come from a generator of the oscillator's own, so a display that calls
// init() before drawing gets the same picture on every redraw.
class CRandomSqrOsc : public GeneratorBase
{
public:
    CRandomSqrOsc();

    void recalculate() override;
    void setFrequency(double hz) override;
    float getSample_float() override;
    // Value 1, phase 0. The generator keeps running.
    void reset() override;
    // Restarts the generator with the fixed seed shared by both random oscillators.
    void init() override;
    void setCurrentPhase(double phase) override;

protected:
    CRandomSqrOsc(uint32_t state, int32_t multiplier);
    // Advances the phase by one sample; true when a segment ended and the phase wrapped.
    bool advancePhase();
    float drawNext() { return drawRandomValue(mState, mMultiplier); }

    float mValue = 1.0f;
    float mIncrement = 0.0f;
    float mPhase = 0.0f;
    uint32_t mState;
    int32_t mMultiplier;
};

}   // namespace Generators
}   // namespace DSP
