// The Spreadmix's 18 parameters, its slope list and the value texts of its two list parameters.
#pragma once

#include "ParameterPropertySetup.h"

namespace Spreadmix {

// Numeric IDs equal row numbers and the engine's parameter indexes.
enum : int
{
    kMix,
    kSplitFreq1,
    kSplitFreq2,
    kSplitFreq3,
    kBandCount,   // index 0 .. 3 for one to four bands; not automatable
    kSlope,       // index into gSlopeTable
    kSideLevel1,
    kMidLevel1,
    kGain1,
    kSideLevel2,
    kMidLevel2,
    kGain2,
    kSideLevel3,
    kMidLevel3,
    kGain3,
    kSideLevel4,
    kMidLevel4,
    kGain4,
    kNumParams
};

constexpr int kBandStride = 3;   // side level, mid level, gain of each band
constexpr int gNum_SlopeNames = 4;

extern const Tarsis::ParameterPropertySetup gCentrixParams[kNumParams];
// Slopes in dB per octave and their names, in the order of the slope parameter's index.
extern const int gSlopeTable[gNum_SlopeNames];
extern const char* const gSlopeNameTable[gNum_SlopeNames];

// "1 Band" .. "4 Bands" for the index int(value + 0.02), limited to 0 .. 3.
void renderBandCount(float value, char* text, bool withUnit);
// The slope's name for the index int(value + 0.02), limited to the list.
void renderSlopeNames(float value, char* text, bool withUnit);

}   // namespace Spreadmix
