// Triangle oscillator: a value that moves at constant speed and reflects at +-1.
#pragma once

#include "GeneratorBase.h"

namespace DSP {
namespace Generators {

class CTriangleOSC : public GeneratorBase
{
public:
    CTriangleOSC();

    void recalculate() override;
    void setFrequency(double hz) override;
    float getSample_float() override;
    // Back to 0, rising; the applied start offset is forgotten.
    void reset() override;
    // Offsets and phases in cycles, as for CSineOSC: 0 is the rising zero crossing.
    void setStartOffset(double offset) override;
    void setCurrentPhase(double phase) override;

private:
    double currentPhase() const;
    void placeAtPhase(double phase);

    float mValue = 0.0f;
    float mDirection = 1.0f;
    float mStep = 0.0f;
    double mAppliedOffset = 0.0;
};

}   // namespace Generators
}   // namespace DSP
