// Falling saw oscillator.
#pragma once

#include "GeneratorBase.h"

namespace DSP {
namespace Generators {

class CSawOSC : public GeneratorBase
{
public:
    CSawOSC();

    void recalculate() override;
    void setFrequency(double hz) override;
    // 1 - 2p after the phase p has advanced: falls from 1 to -1 over a cycle.
    float getSample_float() override;
    // Back to phase 0; the applied start offset is forgotten.
    void reset() override;
    // Offsets and phases in cycles, as for CSineOSC.
    void setStartOffset(double offset) override;
    void setCurrentPhase(double phase) override;

private:
    void placeAtPhase(double phase);

    float mPhase = 0.0f;
    float mIncrement = 0.0f;
    double mAppliedOffset = 0.0;
};

}   // namespace Generators
}   // namespace DSP
