// A Curvex transfer curve: an envelope whose point times add up to at most one fixed length.
#pragma once

#include "CNPointEnvelope.h"

namespace Curvex {

// Times are the curve's input axis (0 .. 1000 ms for input 0 .. 1), levels its output. Whatever
// runs past the fixed time is taken from the last points, back to the second; the first point is
// never shortened. Main thread or the engine's render worker; the audio thread never reads it.
class CFixedTimeNPoint : public DSP::CNPointEnvelope
{
public:
    static constexpr double kFixedTimeMs = 1000.0;

    CFixedTimeNPoint() = default;
    ~CFixedTimeNPoint() override = default;

    // Fixed total time first, then the base's renumbering, clamping and recomputation.
    void updatePoints() override;
};

}   // namespace Curvex
