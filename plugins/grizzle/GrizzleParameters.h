// The Grizzle's six parameters.
#pragma once

#include "ParameterPropertySetup.h"

namespace Grizzle {

// Numeric IDs equal row numbers and the engine's parameter indexes.
enum : int
{
    kMix,
    kFuzz,
    kEQ1Freq,
    kEQ1Gain,
    kEQ2Freq,
    kEQ2Gain,
    kNumParams
};

extern const Tarsis::ParameterPropertySetup gGrizzleParams[kNumParams];

}   // namespace Grizzle
