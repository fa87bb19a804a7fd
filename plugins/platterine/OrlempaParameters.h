// The Platterine's 28 parameters.
#pragma once

#include "ParameterPropertySetup.h"
#include "libFXOrlempa.h"

namespace Platterine {

// Numeric IDs equal row numbers and the engine's parameter indexes.
using Parameter = libFX::libFXOrlempa::Parameter;
constexpr int kNumParams = libFX::libFXOrlempa::kNumParameters;

extern const Tarsis::ParameterPropertySetup gOrlempaParams[kNumParams];

}   // namespace Platterine
