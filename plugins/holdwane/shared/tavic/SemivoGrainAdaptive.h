// The grain transposer at the host's sample rate, with its grain length given in milliseconds.
#pragma once

#include "Semivo.h"

namespace tavic {

// A Semivo that runs at the rate it is given: setSampleRate stores the host's rate before the grain
// and the pitch are worked out from it, so a grain of 25 ms is 1200 samples at 48 kHz. Same threads
// as Semivo: one owner sets and runs it.
class SemivoGrainAdaptive : public Semivo
{
public:
    static constexpr double kInitialGrainMs = 20.0;

    SemivoGrainAdaptive() = default;
    ~SemivoGrainAdaptive() override = default;

    void setSampleRate(double rate);
    // Accepted when ms >= 1 and the grain fits the line at the current rate; the length in use
    // glides towards it as the frames run (reset() makes it jump).
    void setGrainLengthInMilliseconds(double ms);
    double getGrainLengthInMilliseconds() const { return mGrainLengthMs; }

private:
    double mGrainLengthMs = kInitialGrainMs;
};

}   // namespace tavic
