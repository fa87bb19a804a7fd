// The Sibilo's ten parameters and the value texts of Processing Width and Speed.
#pragma once

#include "ParameterPropertySetup.h"

namespace Sibilo {

// Numeric IDs equal row numbers and the engine's parameter indexes. Rows 0, 4 and 5 are not
// automatable: the two solos are switched in the editor, the side chain only by chunks and presets.
enum : int
{
    kSidechain,
    kDetectionGain,
    kLowFrequency,
    kHighFrequency,
    kDetectionSolo,
    kProcessingSolo,
    kThreshold,
    kRange,
    kProcessWidth,
    kSpeed,
    kNumParams
};

extern const Tarsis::ParameterPropertySetup gSibiloParams[kNumParams];

// "%.2f Oct." of the value; nothing for a null text.
void ppWidthRenderFunction(float value, char* text, bool withUnit);
// "%.2f%%" of 100 x value; nothing for a null text.
void ppSpeedRenderFunction(float value, char* text, bool withUnit);

}   // namespace Sibilo
