// The Semivo's seven parameters and the value text of the transpose.
#pragma once

#include "ParameterPropertySetup.h"

namespace Semivo {

// Numeric IDs equal row numbers and the engine's parameter indexes.
enum : int
{
    kTranspose,
    kFine,
    kMix,
    kGrainSize,
    kFeedback,
    kTransposeSteps,
    kPitchMod,
    kNumParams
};

extern const Tarsis::ParameterPropertySetup gSemivoParams[kNumParams];

// Whole semitones and cents, each with its sign: 3.5 is "+3 +50 cent", -2.25 "-2 -25 cent";
// nothing for a null text.
void renderTranspose(float value, char* text, bool withUnit);

}   // namespace Semivo
