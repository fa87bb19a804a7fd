// The Sweepling's 75 parameters: row constants and the static table the effect creates them from.
#pragma once

#include "ParameterPropertySetup.h"

namespace Sweepling {

// Numeric IDs equal row numbers. The engine addresses the rows by these blocks: 0..16 global,
// 17..25 envelope 1 (state, length, ping-pong, six amounts), 26..34 envelope 2, 35..53 LFO 1
// (state, shape, sync, rate, synced rate, phase, offset, twelve amounts), 54..72 LFO 2, 73 and 74
// the automation sources of the modulation matrices.
enum : int
{
    kMix,
    kTimeOffset,
    kLPSlope,
    kHPSlope,
    kLPCutoff,
    kLPResonance,
    kHPCutoff,
    kHPResonance,
    kPan,
    kVolume,
    kEQState,
    kEQ1Frequency,
    kEQ1Gain,
    kEQ1Q,
    kEQ2Frequency,
    kEQ2Gain,
    kEQ2Q,
    kEnv1State,
    kEnv1Length,
    kEnv1PingPong,
    kEnv1ToLPCut,
    kEnv1ToLPRes,
    kEnv1ToHPCut,
    kEnv1ToHPRes,
    kEnv1ToPan,
    kEnv1ToVolume,
    kEnv2State,
    kEnv2Length,
    kEnv2PingPong,
    kEnv2ToEQ1Freq,
    kEnv2ToEQ1Gain,
    kEnv2ToEQ1Q,
    kEnv2ToEQ2Freq,
    kEnv2ToEQ2Gain,
    kEnv2ToEQ2Q,
    kLFO1State,
    kLFO1Shape,
    kLFO1Sync,
    kLFO1Rate,
    kLFO1RateSynced,
    kLFO1Phase,
    kLFO1Offset,
    kLFO1ToLPCut,
    kLFO1ToLPRes,
    kLFO1ToHPCut,
    kLFO1ToHPRes,
    kLFO1ToPan,
    kLFO1ToVolume,
    kLFO1ToEQ1Freq,
    kLFO1ToEQ1Gain,
    kLFO1ToEQ1Q,
    kLFO1ToEQ2Freq,
    kLFO1ToEQ2Gain,
    kLFO1ToEQ2Q,
    kLFO2State,
    kLFO2Shape,
    kLFO2Sync,
    kLFO2Rate,
    kLFO2RateSynced,
    kLFO2Phase,
    kLFO2Offset,
    kLFO2ToLPCut,
    kLFO2ToLPRes,
    kLFO2ToHPCut,
    kLFO2ToHPRes,
    kLFO2ToPan,
    kLFO2ToVolume,
    kLFO2ToEQ1Freq,
    kLFO2ToEQ1Gain,
    kLFO2ToEQ1Q,
    kLFO2ToEQ2Freq,
    kLFO2ToEQ2Gain,
    kLFO2ToEQ2Q,
    kAutomation1,
    kAutomation2,
    kNumParams
};

// Distances inside the blocks, so code can walk an LFO's or an envelope's rows.
inline constexpr int kEnvelopeBlockStride = kEnv2State - kEnv1State;   // 9
inline constexpr int kLFOBlockStride = kLFO2State - kLFO1State;        // 19
inline constexpr int kLFOSpeedOffset = kLFO1Rate - kLFO1State;         // 3
inline constexpr int kLFOOffsetOffset = kLFO1Offset - kLFO1State;      // 6
inline constexpr int kFilterTargetCount = 6;   // LP cut, LP res, HP cut, HP res, pan, volume
inline constexpr int kEQTargetCount = 6;       // EQ1 freq, gain, Q, EQ2 freq, gain, Q

// String IDs are what stored chunks use; they stay as saved projects know them.
extern const Tarsis::ParameterPropertySetup gSweeplingParams[kNumParams];

}   // namespace Sweepling
