// Sine oscillator by rotating a point, one multiply-add pair per sample.
#pragma once

#include "GeneratorBase.h"

namespace DSP {
namespace Generators {

class CSineOSC : public GeneratorBase
{
public:
    CSineOSC();

    void recalculate() override;
    void setFrequency(double hz) override;
    float getSample_float() override;
    // Back to a sine that starts at 0 and rises; the applied start offset is forgotten.
    void reset() override;
    // A changed offset turns the phase by the difference from the next sample on.
    void setStartOffset(double offset) override;
    // Places the oscillator at a phase in cycles, less the applied offset, and forgets
    // that offset so that a following setStartOffset() adds the whole offset again.
    void setCurrentPhase(double phase) override;

private:
    void rotateBy(double cycles);

    // The point is (sin a, -cos a) at phase angle a; the output is its x.
    float mX = 0.0f;
    float mY = -1.0f;
    float mCos = 1.0f;
    float mSin = 0.0f;
    double mAppliedOffset = 0.0;
};

}   // namespace Generators
}   // namespace DSP
