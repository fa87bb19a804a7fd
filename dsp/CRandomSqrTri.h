// Random square-to-ramp: straight lines between random values, four segments per cycle.
#pragma once

#include "CRandomSqrOsc.h"

namespace DSP {
namespace Generators {

class CRandomSqrTri : public CRandomSqrOsc
{
public:
    CRandomSqrTri();

    // The previous value ramps to the current one across each segment.
    float getSample_float() override;
    // Value 0, step 0, phase 0. The generator keeps running.
    void reset() override;
    void init() override;

private:
    float mStep = 0.0f;
};

}   // namespace Generators
}   // namespace DSP
