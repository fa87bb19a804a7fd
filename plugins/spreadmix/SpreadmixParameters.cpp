// The Spreadmix parameter table and its value texts. String IDs are stored in chunks; they never change.
#include "SpreadmixParameters.h"

#include "ParameterUnitType.h"

#include <cstdio>

namespace Spreadmix {

namespace {

// Room every text here fits in; the caller's buffer is larger.
constexpr int kTextRoom = 32;

// int(value + 0.02) limited to 0 .. count - 1; NaN gives 0.
int listIndex(float value, int count)
{
    const float shifted = value + 0.02f;
    if (!(shifted >= 1.0f)) {
        return 0;
    }
    return shifted >= float(count - 1) ? count - 1 : static_cast<int>(shifted);
}

}   // namespace

// The curve of the mid levels is the float nearest to 2.11. The short names of the split
// frequencies end in a space.
// clang-format off
const Tarsis::ParameterPropertySetup gCentrixParams[kNumParams] = {
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitPercent, kMix},
    {"SplitFreq1", "Split Frequency 1", "SplitFreq 1 ", 10.0f, 22050.0f, 250.0f, 250.0f, true, 0.0f, Tarsis::kUnitHertz, kSplitFreq1},
    {"SplitFreq2", "Split Frequency 2", "SplitFreq 2 ", 10.0f, 22050.0f, 4000.0f, 4000.0f, true, 0.0f, Tarsis::kUnitHertz, kSplitFreq2},
    {"SplitFreq3", "Split Frequency 3", "SplitFreq 3 ", 10.0f, 22050.0f, 8000.0f, 8000.0f, true, 0.0f, Tarsis::kUnitHertz, kSplitFreq3},
    {"BandCount", "Band Count", "BandCount", 0.0f, 3.0f, 3.0f, 3.0f, false, 0.0f, Tarsis::kUnitInteger, kBandCount},
    {"Slope", "Slope", "Slope", 0.0f, 3.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitInteger, kSlope},
    {"StLevel1", "Side Level B1", "SideLvl B1", 0.0f, 16.0f, 1.0f, 1.0f, true, 14.0f, Tarsis::kUnitGainDb, kSideLevel1},
    {"MnLevel1", "Mid Level B1", "MidLvl B1", 0.0f, 4.0f, 1.0f, 1.0f, true, 2.11f, Tarsis::kUnitGainDb, kMidLevel1},
    {"Gain1", "Gain B1", "Gain B1", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitDecibel, kGain1},
    {"StLevel2", "Side Level B2", "SideLvl B2", 0.0f, 16.0f, 1.0f, 1.0f, true, 14.0f, Tarsis::kUnitGainDb, kSideLevel2},
    {"MnLevel2", "Mid Level B2", "MidLvl B2", 0.0f, 4.0f, 1.0f, 1.0f, true, 2.11f, Tarsis::kUnitGainDb, kMidLevel2},
    {"Gain2", "Gain B2", "Gain B2", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitDecibel, kGain2},
    {"StLevel3", "Side Level B3", "SideLvl B3", 0.0f, 16.0f, 1.0f, 1.0f, true, 14.0f, Tarsis::kUnitGainDb, kSideLevel3},
    {"MnLevel3", "Mid Level B3", "MidLvl B3", 0.0f, 4.0f, 1.0f, 1.0f, true, 2.11f, Tarsis::kUnitGainDb, kMidLevel3},
    {"Gain3", "Gain B3", "Gain B3", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitDecibel, kGain3},
    {"StLevel4", "Side Level B4", "SideLvl B4", 0.0f, 16.0f, 1.0f, 1.0f, true, 14.0f, Tarsis::kUnitGainDb, kSideLevel4},
    {"MnLevel4", "Mid Level B4", "MidLvl B4", 0.0f, 4.0f, 1.0f, 1.0f, true, 2.11f, Tarsis::kUnitGainDb, kMidLevel4},
    {"Gain4", "Gain B4", "Gain B4", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitDecibel, kGain4},
};
// clang-format on

const int gSlopeTable[gNum_SlopeNames] = {12, 24, 48, 96};
const char* const gSlopeNameTable[gNum_SlopeNames] = {"12", "24", "48", "96"};

void renderBandCount(float value, char* text, bool)
{
    static const char* const kNames[4] = {"1 Band", "2 Bands", "3 Bands", "4 Bands"};
    std::snprintf(text, kTextRoom, "%s", kNames[listIndex(value, 4)]);
}

void renderSlopeNames(float value, char* text, bool)
{
    std::snprintf(text, kTextRoom, "%s", gSlopeNameTable[listIndex(value, gNum_SlopeNames)]);
}

}   // namespace Spreadmix
