// The Quietor parameter table. String IDs are stored in chunks; they never change.
#include "QuietorParameters.h"

#include "ParameterUnitType.h"

namespace Quietor {

namespace {

// -96 dB as a gain factor, 10^(-96 / 20): the threshold's minimum and default.
constexpr float kMinus96Db = 0.000015848926f;

}   // namespace

// clang-format off
const Tarsis::ParameterPropertySetup gQuietorParams[kNumParams] = {
    {"Threshold", "Threshold", "Threshold", kMinus96Db, 1.0f, kMinus96Db, kMinus96Db, true, 0.0f, Tarsis::kUnitGainDb, kThreshold},
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, kMix},
    {"Attack", "Attack", "Attack", 0.0f, 125.0f, 0.0f, 0.0f, true, 10.0f, Tarsis::kUnitMilliseconds, kAttack},
    {"Hold", "Hold", "Hold", 32.0f, 500.0f, 32.0f, 32.0f, true, 10.0f, Tarsis::kUnitMilliseconds, kHold},
    {"Release", "Release", "Release", 1.0f, 500.0f, 25.0f, 25.0f, true, 5.0f, Tarsis::kUnitMilliseconds, kRelease},
    {"Sidechain", "Sidechain", "Sidechain", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitOnOff, kSidechain},
    {"AttackShape", "Attack Shape", "Attack Shape", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, kAttackShape},
    {"ReleaseShape", "Release Shape", "Release Shape", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, Tarsis::kUnitPercent, kReleaseShape},
};
// clang-format on

}   // namespace Quietor
