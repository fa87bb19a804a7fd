// The Semivo parameter table and the transpose's value text. String IDs are stored in chunks; they
// never change.
#include "SemivoParameters.h"

#include "ParameterUnitType.h"

#include <cmath>
#include <cstdio>

namespace Semivo {

namespace {

// The transpose has a unit type of its own; its value text comes from renderTranspose.
constexpr int32_t kUnitTranspose = 15;
// Room every text here fits in; the caller's buffer is larger.
constexpr int kTextRoom = 32;

}   // namespace

// clang-format off
const Tarsis::ParameterPropertySetup gSemivoParams[kNumParams] = {
    {"Transpose", "Transpose", "Transpose", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, kUnitTranspose, kTranspose},
    {"Fine", "Fine", "Fine", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitSemitones, kFine},
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitPercent, kMix},
    {"GrainSize", "Grain Size", "GrainSize", 5.0f, 200.0f, 25.0f, 25.0f, true, 0.0f, Tarsis::kUnitMilliseconds, kGrainSize},
    {"Feedback", "Feedback", "Feedback", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, kFeedback},
    {"TransposeSteps", "Transpose Steps", "TransposeSteps", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, Tarsis::kUnitOnOff, kTransposeSteps},
    {"PitchMod", "Pitch Modifier", "PitchMod", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitSemitones, kPitchMod},
};
// clang-format on

void renderTranspose(float value, char* text, bool)
{
    if (text == nullptr) {
        return;
    }
    const float cents = std::fabs(value - std::trunc(value));
    const double semitones = static_cast<double>(std::fabs(value) - cents);
    std::snprintf(text, kTextRoom, value >= 0.0f ? "+%.0f +%.0f cent" : "-%.0f -%.0f cent", semitones,
                  static_cast<double>(100.0f * cents));
}

}   // namespace Semivo
