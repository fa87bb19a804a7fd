// The Holdwane's 72 parameters: row constants and the static table the effect creates them from.
#pragma once

#include "ParameterPropertySetup.h"

namespace Holdwane {

// Numeric IDs equal row numbers. Rows 0..9 are the main controls; six envelopes follow (Time,
// Pitch, Misc 1 to 4, the engine's envelopes 0 to 5), each opening with the rows of EnvelopeRow
// and then its modulation amounts; rows 68..71 are the sequencer.
enum : int
{
    kFreeze,
    kReset,
    kSpeed,
    kGrainSize,
    kGrainOverlap,
    kGrainSpeed,
    kMixGrainSpectral,
    kSpectralSmear,
    kVolume,
    kReducer,
    kTimeEnv = 10,
    kTimeEnvSpeed = 16,
    kPitchEnv = 17,
    kPitchEnvGrainPitch = 23,
    kMiscEnv1 = 24,
    kMiscEnv2 = 35,
    kMiscEnv3 = 46,
    kMiscEnv4 = 57,
    kSeqLength = 68,
    kSeqOffset,
    kSeqOnOff,
    kSeqResolution,
    kNumParams
};

inline constexpr int kEnvelopeCount = 6;
inline constexpr int kEnvelopeFirstRow[kEnvelopeCount] = {kTimeEnv,  kPitchEnv, kMiscEnv1,
                                                          kMiscEnv2, kMiscEnv3, kMiscEnv4};

// Offsets from an envelope's first row. After kEnvFirstAmount come the envelope's modulation
// amounts: Misc 1 and 2 grain size, overlap, volume, mix, hold; Misc 3 and 4 mix, high-pass,
// low-pass, volume, reducer.
inline constexpr int kEnvEnable = 0;
inline constexpr int kEnvMode = 1;
inline constexpr int kEnvNumSteps = 2;
inline constexpr int kEnvLength = 3;
inline constexpr int kEnvLoop = 4;
inline constexpr int kEnvPingPong = 5;
inline constexpr int kEnvFirstAmount = 6;

// The envelope whose rows hold row, or -1 for the main and sequencer rows.
constexpr int envelopeOfRow(int row)
{
    if (row < kTimeEnv || row >= kSeqLength) {
        return -1;
    }
    int k = kEnvelopeCount - 1;
    while (row < kEnvelopeFirstRow[k]) {
        --k;
    }
    return k;
}

// String IDs are what presets and host projects store: they never change.
extern const Tarsis::ParameterPropertySetup gHoldwaneParams[kNumParams];

}   // namespace Holdwane
