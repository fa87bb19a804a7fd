// Sum of a sine and its octave, halved.
#pragma once

#include "CSineOSC.h"

namespace DSP {
namespace Generators {

class CDoubleSineOSC : public GeneratorBase
{
public:
    CDoubleSineOSC();

    // Hands the rate to both sines, the frequency f to the first and 2f to the second.
    void recalculate() override;
    void setFrequency(double hz) override;
    float getSample_float() override;
    void reset() override;
    // Offsets and phases reach the octave doubled, so both sines stay aligned.
    void setStartOffset(double offset) override;
    void setCurrentPhase(double phase) override;

protected:
    // Advances both sines by one sample.
    void nextPair(float& fundamental, float& octave);

private:
    CSineOSC mFundamental;
    CSineOSC mOctave;
};

}   // namespace Generators
}   // namespace DSP
