// The Prismel's 88 parameters: row layout, the static table the effect creates them from, and the
// LFO shape table.
#pragma once

#include "ParameterPropertySetup.h"

#include <cstdint>

namespace Prismel {

// Numeric IDs equal row numbers. Rows 0 .. 15 are four per filter (row 4f + k for filter f).
enum : int
{
    kFilterLowPass = 0,   // cut-off in Hz
    kFilterHighPass = 1,
    kFilterSlope = 2,
    kFilterSweep = 3,
    kRowsPerFilter = 4,
    kNumFilters = 4,

    kMorphEnable = 16,
    kMorphSpeed = 17,   // an index of the note lengths
    kMorphOffset = 18,
    kMorphRotate = 19,
    kMorphPosX = 20,
    kMorphPosY = 21,

    kFirstEnvelopeRow = 22,
    kRowsPerEnvelope = 10,
    kNumEnvelopes = 4,
    kFirstLFORow = 62,
    kRowsPerLFO = 13,
    kNumLFOs = 2,

    kNumParams = 88
};

// Modulation targets, in this order in every source's rows, depth arrays and sums.
enum : int
{
    kTargetLPF,
    kTargetHPF,
    kTargetSweep,
    kTargetMorphX,
    kTargetMorphY,
    kTargetMorphRotate,
    kTargetMorphSpeed,   // summed and clipped, but nothing reads it
    kNumTargets
};

// Rows of a source after its seven depths: envelope row 22 + 10e + k, LFO row 62 + 13l + k.
enum : int
{
    kSourceEnable = 7,
    kEnvelopeSpeed = 8,   // an index of the note lengths
    kEnvelopeOffset = 9,
    kLFOShape = 8,   // an index of gShapeTable
    kLFOSpeed = 9,
    kLFOSync = 10,
    kLFOPhaseOffset = 11,
    kLFOOffset = 12
};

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
