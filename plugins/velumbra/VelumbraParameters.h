// The Velumbra's 23 parameters: row constants and the static table the effect creates them from.
#pragma once

#include "ParameterPropertySetup.h"

namespace Velumbra {

// Numeric IDs equal row numbers; the engine is driven by them. "B1" is the lower band, "B2" the upper.
enum : int
{
    kMix,
    kFFTSize,
    kFFTOversample,
    kEQ1Frequency,
    kEQ1Gain,
    kEQ1Q,
    kEQ2Frequency,
    kEQ2Gain,
    kEQ2Q,
    kSplitFreq,
    kSplitMode,
    kB1Transpose,
    kB2Transpose,
    kB1Fine,
    kB2Fine,
    kB1Solo,
    kB2Solo,
    kB1Volume,
    kB2Volume,
    kB1PitchMod,
    kB2PitchMod,
    kVibratoRate,
    kVibratoAmount,
    kNumParams
};

extern const Tarsis::ParameterPropertySetup gSemivoParams[kNumParams];

}   // namespace Velumbra
