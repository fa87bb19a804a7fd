// The Centrix parameter table and its value texts. String IDs are stored in chunks; they never change.
#include "CentrixParameters.h"

#include "ParameterUnitType.h"

#include <cstdio>

namespace Centrix {

namespace {

// Room every text here fits in; the caller's buffer is larger.
constexpr int kTextRoom = 32;

}   // namespace

// clang-format off
const Tarsis::ParameterPropertySetup gCentrixParams[kNumParams] = {
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitPercent, kMix},
    {"SplitFreq", "Split Frequency", "SplitFreq", 10.0f, 22000.0f, 200.0f, 200.0f, true, 30.0f, Tarsis::kUnitHertz, kSplitFreq},
    {"Slope", "Slope", "Slope", 0.0f, 3.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitInteger, kSlope},
    {"ListenMono", "Listen Mono Signal", "ListenMonoSignal", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitOnOff, kListenMono},
    {"StereoLevel", "Stereo Level", "Stereo Level", 0.0f, 2.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitPercent, kStereoLevel},
};
// clang-format on

const int gSlopeTable[gNumSlopes] = {12, 24, 48, 96};
const char* const gSlopeNameTable[gNumSlopes] = {"12", "24", "48", "96"};

void renderSlope(float value, char* text, bool)
{
    if (text == nullptr) {
        return;
    }
    // int(value + 0.02) limited to the list; NaN gives the first entry.
    const float shifted = value + 0.02f;
    int index = 0;
    if (shifted >= float(gNumSlopes - 1)) {
        index = gNumSlopes - 1;
    } else if (shifted >= 1.0f) {
        index = static_cast<int>(shifted);
    }
    std::snprintf(text, kTextRoom, "%s", gSlopeNameTable[index]);
}

void renderStereoLevel(float value, char* text, bool)
{
    if (text == nullptr) {
        return;
    }
    std::snprintf(text, kTextRoom, "%.2f%%", static_cast<double>(100.0f * value));
}

}   // namespace Centrix
