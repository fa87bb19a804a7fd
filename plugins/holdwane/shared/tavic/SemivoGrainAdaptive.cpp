// The grain transposer at the host's sample rate.
#include "SemivoGrainAdaptive.h"

#include <cmath>

namespace tavic {

void SemivoGrainAdaptive::setSampleRate(double rate)
{
    if (!(rate > 0.0) || !std::isfinite(rate)) {
        return;   // the last valid rate stays
    }
    storeSampleRate(rate);
    Semivo::setSampleRate(rate);
}

void SemivoGrainAdaptive::setGrainLengthInMilliseconds(double ms)
{
    if (ms >= 1.0 && kLineLength - 10 > 0.001 * ms * getSampleRate()) {
        mGrainLengthMs = ms;
        setGrainLength(ms);
    }
}

}   // namespace tavic
