// The Grizzle parameter table. String IDs are stored in chunks; they never change.
#include "GrizzleParameters.h"

#include "ParameterUnitType.h"

namespace Grizzle {

// clang-format off
const Tarsis::ParameterPropertySetup gGrizzleParams[kNumParams] = {
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitPercent, kMix},
    {"Fuzz", "Fuzz", "Fuzz", 0.0f, 500.0f, 0.0f, 0.0f, true, 100.0f, Tarsis::kUnitPercentPlain, kFuzz},
    {"EQ1Freq", "EQ 1 Freq", "EQ 1 Freq", 40.0f, 16000.0f, 500.0f, 500.0f, true, 30.0f, Tarsis::kUnitHertz, kEQ1Freq},
    {"EQ1Gain", "EQ 1 Gain", "EQ 1 Gain", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitDecibel, kEQ1Gain},
    {"EQ2Freq", "EQ 2 Freq", "EQ 2 Freq", 40.0f, 16000.0f, 5000.0f, 5000.0f, true, 30.0f, Tarsis::kUnitHertz, kEQ2Freq},
    {"EQ2Gain", "EQ 2 Gain", "EQ 2 Gain", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitDecibel, kEQ2Gain},
};
// clang-format on

}   // namespace Grizzle
