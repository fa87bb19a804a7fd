// The Quietor's eight parameters.
#pragma once

#include "ParameterPropertySetup.h"

namespace Quietor {

// Numeric IDs equal row numbers and the engine's parameter indexes; every row is automatable.
enum : int
{
    kThreshold,
    kMix,
    kAttack,
    kHold,
    kRelease,
    kSidechain,
    kAttackShape,
    kReleaseShape,
    kNumParams
};

extern const Tarsis::ParameterPropertySetup gQuietorParams[kNumParams];

}   // namespace Quietor
