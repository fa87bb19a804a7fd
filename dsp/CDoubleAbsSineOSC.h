// A sine whose negative half is folded up at half height.
#pragma once

#include "CDoubleSineOSC.h"

namespace DSP {
namespace Generators {

// Runs the same pair of sines as CDoubleSineOSC so that offsets and phases behave alike;
// only the fundamental reaches the output.
class CDoubleAbsSineOSC : public CDoubleSineOSC
{
public:
    float getSample_float() override;
};

}   // namespace Generators
}   // namespace DSP
