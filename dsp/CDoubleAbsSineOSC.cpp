// Folded sine.
#include "CDoubleAbsSineOSC.h"

namespace DSP {
namespace Generators {

float CDoubleAbsSineOSC::getSample_float()
{
    float fundamental = 0.0f;
    float octave = 0.0f;
    nextPair(fundamental, octave);
    // Only the negative half is flipped and halved: -0.8 gives 0.4, while 0.8 stays 0.8.
    return fundamental >= 0.0f ? fundamental : -fundamental / 2.0f;
}

}   // namespace Generators
}   // namespace DSP
