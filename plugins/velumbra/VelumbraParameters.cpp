// The Velumbra parameter table. String IDs are stored in chunks and presets; they never change.
#include "VelumbraParameters.h"

#include "ParameterUnitType.h"

namespace Velumbra {

namespace {
// +6 dB as a linear gain, the top of both band volumes.
constexpr float kVolumeMax = 1.9952624f;
}   // namespace

using namespace Tarsis;

// clang-format off
const ParameterPropertySetup gSemivoParams[kNumParams] = {
    {"Mix", "Mix", "Mix", 0.0f, 1.0f, 1.0f, 1.0f, true, 0.0f, kUnitPercent, kMix},
    {"FFTSize", "FFT Size", "FFTSize", 0.0f, 5.0f, 2.0f, 2.0f, true, 0.0f, kUnitInteger, kFFTSize},
    {"FFTOversample", "FFT Oversample", "FFTOversample", 0.0f, 3.0f, 1.0f, 1.0f, true, 0.0f, kUnitInteger, kFFTOversample},
    {"EQ1Frequency", "EQ1 Frequency", "EQ1Frequency", 20.0f, 18000.0f, 220.0f, 220.0f, true, 30.0f, kUnitHertz, kEQ1Frequency},
    {"EQ1Gain", "EQ1 Gain", "EQ1Gain", -15.0f, 15.0f, 0.0f, 0.0f, true, 0.0f, kUnitDecibel, kEQ1Gain},
    {"EQ1Q", "EQ1 Q", "EQ1Q", 0.0f, 1.0f, 0.2f, 0.2f, true, 0.0f, kUnitPercent, kEQ1Q},
    {"EQ2Frequency", "EQ2 Frequency", "EQ2Frequency", 20.0f, 18000.0f, 4000.0f, 4000.0f, true, 30.0f, kUnitHertz, kEQ2Frequency},
    {"EQ2Gain", "EQ2 Gain", "EQ2Gain", -15.0f, 15.0f, 0.0f, 0.0f, true, 0.0f, kUnitDecibel, kEQ2Gain},
    {"EQ2Q", "EQ2 Q", "EQ2Q", 0.0f, 1.0f, 0.2f, 0.2f, true, 0.0f, kUnitPercent, kEQ2Q},
    {"SplitFreq", "Split Frequency", "SplitFrequency", 0.0f, 22050.0f, 22050.0f, 22050.0f, true, 30.0f, kUnitHertz, kSplitFreq},
    {"SplitMode", "Split Mode", "SplitMode", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitOnOff, kSplitMode},
    {"B1Transpose", "Lower Band Transpose", "LowerTranspose", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, kUnitInteger, kB1Transpose},
    {"B2Transpose", "Upper Band Transpose", "UpperTranspose", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, kUnitInteger, kB2Transpose},
    {"B1Fine", "Lower Band Fine", "LowerFine", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitSemitones, kB1Fine},
    {"B2Fine", "Upper Band Fine", "UpperFine", -1.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitSemitones, kB2Fine},
    {"B1Solo", "Lower Band Solo", "LowerSolo", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitOnOff, kB1Solo},
    {"B2Solo", "Upper Band Solo", "UpperSolo", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitOnOff, kB2Solo},
    {"B1Volume", "Lower Band Volume", "LowerVolume", 0.0f, kVolumeMax, 1.0f, 1.0f, true, -0.005f, kUnitGainDb, kB1Volume},
    {"B2Volume", "Upper Band Volume", "UpperVolume", 0.0f, kVolumeMax, 1.0f, 1.0f, true, -0.005f, kUnitGainDb, kB2Volume},
    {"B1PitchMod", "Lower Band Pitch Modifier", "LowerPitchMod", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, kUnitSemitones, kB1PitchMod},
    {"B2PitchMod", "Upper Band Pitch Modifier", "UpperPitchMod", -24.0f, 24.0f, 0.0f, 0.0f, true, 0.0f, kUnitSemitones, kB2PitchMod},
    {"VibratoRate", "Vibrato Rate", "VibratoRate", 2.0f, 8.0f, 6.0f, 6.0f, true, 0.0f, kUnitHertz, kVibratoRate},
    {"VibratoAmount", "Vibrato Amount", "VibratoAmount", 0.0f, 1.0f, 0.0f, 0.0f, true, 0.0f, kUnitPercent, kVibratoAmount},
};
// clang-format on

}   // namespace Velumbra
