// The Chopline's eleven parameters: row constants and the static table the effect creates them from.
#pragma once

#include "ParameterPropertySetup.h"

namespace Chopline {

// Numeric IDs equal row numbers; the engine takes the same indexes.
enum : int
{
    kMix,
    kSpeed,    // index into the speed labels
    kLength,   // pattern length in ticks
    kOffset,   // ticks; the range follows Length: -Length/2 .. Length/2
    kShuffle,
    kMode,   // 0 mono, 1 stereo
    kWidth,
    kGate,
    kDecay,
    kContour,
    kFreeRun,   // not automatable, and not part of pattern presets
    kNumParams
};

// String IDs are what stored chunks use; they stay as saved projects know them.
extern const Tarsis::ParameterPropertySetup gChoplineParams[kNumParams];

}   // namespace Chopline
