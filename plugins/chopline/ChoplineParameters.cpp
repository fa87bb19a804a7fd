// The Chopline parameter table. String IDs are stored in chunks; they never change.
#include "ChoplineParameters.h"

#include "ParameterUnitType.h"

namespace Chopline {

// clang-format off
const Tarsis::ParameterPropertySetup gChoplineParams[kNumParams] = {
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitPercent, kMix},
    {"Speed", "Speed", "Speed", 0.0f, 23.0f, 2.0f, 2.0f, true, 0.0f, Tarsis::kUnitInteger, kSpeed},
    {"Length", "Length", "Length", 2.0f, 32.0f, 16.0f, 16.0f, true, 0.0f, Tarsis::kUnitInteger, kLength},
    {"Offset", "Offset", "Offset", -16.0f, 16.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitInteger, kOffset},
    {"Shuffle", "Shuffle", "Shuffle", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, kShuffle},
    {"Mode", "Mode", "Mode", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitOnOff, kMode},
    {"Width", "Stereo Width", "StereoWidth", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitPercent, kWidth},
    {"Gate", "Gate", "Gate", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitPercent, kGate},
    {"Decay", "Decay", "Decay", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, kDecay},
    {"Contour", "Contour", "Contour", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitPercent, kContour},
    {"FreeRun", "Free Run", "FreeRun", 0.0f, 1.0f, 0.0f, 0.0f, false, 0.0f, Tarsis::kUnitOnOff, kFreeRun},
};
// clang-format on

}   // namespace Chopline
