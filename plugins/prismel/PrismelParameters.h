// The Prismel's 88 parameters: row layout, the static table the effect creates them from, and the
// LFO shape table.
#pragma once

#include "ParameterPropertySetup.h"

#include <cstdint>

namespace Prismel {

// Numeric IDs equal row numbers. Rows 0 .. 15 are four per filter (row 4f + k for filter f).
inline constexpr int kFilterLowPass = 0;   // cut-off in Hz
inline constexpr int kFilterHighPass = 1;
inline constexpr int kFilterSlope = 2;
inline constexpr int kFilterSweep = 3;
inline constexpr int kRowsPerFilter = 4;
inline constexpr int kNumFilters = 4;

inline constexpr int kMorphEnable = 16;
inline constexpr int kMorphSpeed = 17;   // an index of the note lengths
inline constexpr int kMorphOffset = 18;
inline constexpr int kMorphRotate = 19;
inline constexpr int kMorphPosX = 20;
inline constexpr int kMorphPosY = 21;

inline constexpr int kFirstEnvelopeRow = 22;
inline constexpr int kRowsPerEnvelope = 10;
inline constexpr int kNumEnvelopes = 4;
inline constexpr int kFirstLFORow = 62;
inline constexpr int kRowsPerLFO = 13;
inline constexpr int kNumLFOs = 2;

inline constexpr int kNumParams = 88;

// Modulation targets, in this order in every source's rows, depth arrays and sums.
inline constexpr int kTargetLPF = 0;
inline constexpr int kTargetHPF = 1;
inline constexpr int kTargetSweep = 2;
inline constexpr int kTargetMorphX = 3;
inline constexpr int kTargetMorphY = 4;
inline constexpr int kTargetMorphRotate = 5;
inline constexpr int kTargetMorphSpeed = 6;   // summed and clipped, but nothing reads it
inline constexpr int kNumTargets = 7;

// Rows of a source after its seven depths: envelope row 22 + 10e + k, LFO row 62 + 13l + k.
inline constexpr int kSourceEnable = 7;
inline constexpr int kEnvelopeSpeed = 8;   // an index of the note lengths
inline constexpr int kEnvelopeOffset = 9;
inline constexpr int kLFOShape = 8;   // an index of gShapeTable
inline constexpr int kLFOSpeed = 9;
inline constexpr int kLFOSync = 10;
inline constexpr int kLFOPhaseOffset = 11;
inline constexpr int kLFOOffset = 12;

inline constexpr int lfoFirstRow(int lfo)
{
    return kFirstLFORow + kRowsPerLFO * lfo;
}

inline constexpr int envelopeFirstRow(int envelope)
{
    return kFirstEnvelopeRow + kRowsPerEnvelope * envelope;
}

// The entries of the note-length list and of the shape table: the maxima of the speed and
// shape rows.
inline constexpr int gNumEnvSpeed = 33;
inline constexpr int gNumLFOShapes = 17;

// The LFO speed rows' unit: no unit text, the text always comes from the speed hook.
inline constexpr int32_t kUnitLFOSpeed = 15;

extern const Tarsis::ParameterPropertySetup gVocoderParams[kNumParams];

// LFO shape row value -> shape of the library's LFO; only its bipolar shapes are offered.
extern const int gShapeTable[gNumLFOShapes];

}   // namespace Prismel
