// The Centrix's five parameters, its slope list and the value texts of the slope and stereo level.
#pragma once

#include "ParameterPropertySetup.h"

namespace Centrix {

// Numeric IDs equal row numbers and the engine's parameter indexes.
enum : int
{
    kMix,
    kSplitFreq,
    kSlope,   // index into gSlopeTable
    kListenMono,
    kStereoLevel,
    kNumParams
};

constexpr int gNumSlopes = 4;

extern const Tarsis::ParameterPropertySetup gCentrixParams[kNumParams];
// Slopes in dB per octave and their names, in the order of the slope parameter's index.
extern const int gSlopeTable[gNumSlopes];
extern const char* const gSlopeNameTable[gNumSlopes];

// The slope's name for the index int(value + 0.02), limited to the list; nothing for a null text.
void renderSlope(float value, char* text, bool withUnit);
// 100 x value as "%.2f%%" (1 shows as "100.00%"); nothing for a null text.
void renderStereoLevel(float value, char* text, bool withUnit);

}   // namespace Centrix
