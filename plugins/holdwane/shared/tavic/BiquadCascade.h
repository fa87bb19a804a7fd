// A plain cascade of second-order sections in double precision with per-stage state: the DSP
// library's cascade with a per-sample call of its direct form I loop.
#pragma once

#include "tavic2/BiquadCascade.h"
#include "tavic2/CascadeDirectForm1.h"

namespace tavic {

// Stage i computes y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2, i.e. (b0 + b1 z^-1 + b2 z^-2) /
// (1 + a1 z^-1 + a2 z^-2); a stage with b0 = 1 and all else 0 passes its input, as every stage
// does after construction. The coefficient and state arrays, their allocation at construction and
// reset() (zeroes the state of all maxStages stages; coefficients stay) come from tavic2, so
// everything but the constructor is safe on the audio thread. numStages must not exceed
// maxStages. No locking: one owner runs and changes it.
class BiquadCascade : public tavic2::BiquadCascade
{
public:
    using tavic2::BiquadCascade::BiquadCascade;   // maxStages of 0 or less gives kDefaultMaxStages

    // Every stage becomes pass-through; states stay.
    void initBiquadCoeffs();

    // Audio thread: one sample through stages 0 .. numStages - 1 (direct form I).
    double process(double x) { return tavic2::runDirectForm1(*this, x); }
};

}   // namespace tavic
