// The Hallora parameter table. String IDs are stored in chunks and presets; they never change.
#include "HalloraParameters.h"

#include "ParameterUnitType.h"

namespace Hallora {

namespace {
// Rows whose value texts come from the effect's own renderers; they have no unit text.
constexpr auto kUnitOwnText = static_cast<Tarsis::ParameterUnitType>(15);
}   // namespace

using namespace Tarsis;

// clang-format off
const ParameterPropertySetup gHalloraParams[kNumParams] = {
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 0.35f, 0.35f, true, 0.0f, kUnitPercent, kMix},
    {"PreDelay", "Pre Delay", "PreDelay", 0.0f, 600.0f, 35.0f, 35.0f, true, 0.0f, kUnitMilliseconds, kPreDelay},
    {"PreDelaySynced", "Pre Delay Synced", "PreDelaySynced", 0.0f, 7.0f, 0.0f, 0.0f, true, 0.0f, kUnitInteger, kPreDelaySynced},
    {"PreDelaySync", "Sync Pre Delay", "SyncPreDelay", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitOnOff, kPreDelaySync},
    {"Decay", "Decay", "Decay", 0.6f, 18.0f, 3.5f, 3.5f, true, 7.0f, kUnitOwnText, kDecay},
    {"Size", "Size", "Size", 0.0f, 1.0f, 0.9f, 0.9f, true, 0.0f, kUnitPercent, kSize},
    {"ERMix", "Early/Tail Mix", "Early/TailMix", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitOwnText, kERMix},
    {"Diffusion", "Diffusion", "Diffusion", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, kUnitPercent, kDiffusion},
    {"Modulation", "Modulation", "Modulation", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitPercent, kModulation},
    {"ModType", "Modulation Type", "ModulationType", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, kUnitInteger, kModType},
    {"Damping", "Damping", "Damping", 0.0f, 1.0f, 0.33f, 0.33f, true, 0.0f, kUnitPercent, kDamping},
    {"LowCut", "Low Cut", "LowCut", 0.0f, 22050.0f, 0.0f, 0.0f, true, 10.0f, kUnitHertz, kLowCut},
    {"HighCut", "High Cut", "HighCut", 0.0f, 22050.0f, 22050.0f, 22050.0f, true, 10.0f, kUnitHertz, kHighCut},
    {"MonoLevel", "Mono Level", "MonoLevel", 0.0f, 100.0f, 100.0f, 100.0f, true, 0.0f, kUnitPercentPlain, kMonoLevel},
    {"StereoLevel", "Stereo Level", "StereoLevel", 0.0f, 200.0f, 100.0f, 100.0f, true, 0.0f, kUnitPercentPlain, kStereoLevel},
    {"FilterMode", "FilterMode", "FilterMode", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, kUnitOnOff, kFilterMode},
    {"MixMode", "Mix Mode", "MixMode", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, kUnitOnOff, kMixMode},
    // Decibels as a plain number (the gain-factor form would show the logarithm of the dB value).
    {"WetGain", "Wet Gain", "Wet Gain", -6.0f, 6.0f, 0.0f, 0.0f, true, 0.0f, kUnitDecibel, kWetGain},
};
// clang-format on

}   // namespace Hallora
