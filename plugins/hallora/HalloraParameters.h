// The Hallora's 18 parameters: row constants and the static table the effect creates them from.
#pragma once

#include "ParameterPropertySetup.h"

namespace Hallora {

// Numeric IDs equal row numbers.
enum : int
{
    kMix,
    kPreDelay,         // ms
    kPreDelaySynced,   // index into the sync times, 0 .. 7
    kPreDelaySync,     // on: the pre-delay follows the tempo
    kDecay,            // seconds as shown; the engine takes the normalised value
    kSize,
    kERMix,   // -1 early only, 0 both, +1 tail only
    kDiffusion,
    kModulation,
    kModType,   // 0 "Mode A", 1 "Mode B"
    kDamping,
    kLowCut,    // Hz
    kHighCut,   // Hz
    kMonoLevel,
    kStereoLevel,
    kFilterMode,   // on: "Smooth" shelves, off: the engine's "Cut" filters
    kMixMode,      // on: law B
    kWetGain,      // dB
    kNumParams
};

extern const Tarsis::ParameterPropertySetup gHalloraParams[kNumParams];

}   // namespace Hallora
