// The Reactol's three parameters: row constants, the static table and the Num Bands list.
#pragma once

#include "ParameterPropertySetup.h"

namespace Reactol {

// Numeric IDs equal row numbers.
enum : int
{
    kFingerprintMix,
    kBoostRange,
    kNumBands,
    kNumParams
};

extern const Tarsis::ParameterPropertySetup gReactolParams[kNumParams];

// The Num Bands list: entry i of the value's index.
constexpr int kBandEntryCount = 6;
extern const int gBandEntryValues[kBandEntryCount];
extern const char* const gBandEntryStrings[kBandEntryCount];

// The band count a Num Bands value selects: the entry of value + 0.02 truncated, limited to the
// list (5, 6 and 7 all give 64).
int bandCountForValue(float value);

// Num Bands' value text: the entry's text; values 6 and 7 show none.
void renderNumBands(float value, char* text, bool withUnit);

}   // namespace Reactol
