// The Reactol parameter table. String IDs are stored in chunks and presets; they never change.
#include "ReactolParameters.h"

#include "ParameterUnitType.h"

#include <algorithm>
#include <cstdio>

namespace Reactol {

using namespace Tarsis;

// clang-format off
const ParameterPropertySetup gReactolParams[kNumParams] = {
    {"FingerprintMix", "Fingerprint Mix", "Fingerprint Mix", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitPercent, kFingerprintMix},
    {"BoostRange", "Boost Range", "Boost Range", 0.0f, 96.0f, 24.0f, 24.0f, true, 1.7f, kUnitDecibel, kBoostRange},
    {"NumBands", "Num Bands", "Num Bands", 0.0f, 7.0f, 2.0f, 2.0f, true, 0.0f, kUnitInteger, kNumBands},
};
// clang-format on

const int gBandEntryValues[kBandEntryCount] = {4, 8, 16, 24, 32, 64};
const char* const gBandEntryStrings[kBandEntryCount] = {"4", "8", "16", "24", "32", "64"};

namespace {

// value + 0.02 truncated toward zero; values far outside any list (or not a number) give -1.
int entryIndex(float value)
{
    const float shifted = value + 0.02f;
    return shifted > -1000.0f && shifted < 1000.0f ? static_cast<int>(shifted) : -1;
}

}   // namespace

int bandCountForValue(float value)
{
    return gBandEntryValues[std::clamp(entryIndex(value), 0, kBandEntryCount - 1)];
}

void renderNumBands(float value, char* text, bool)
{
    if (!text) {
        return;
    }
    const int index = entryIndex(value);
    std::snprintf(text, 8, "%s", index >= 0 && index < kBandEntryCount ? gBandEntryStrings[index] : "");
}

}   // namespace Reactol
