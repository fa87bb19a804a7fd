// Scaling of prototype roots to an analog cut-off, and the bilinear transform into the z-plane.
#pragma once

#include "Complex.h"

namespace tavic {

class PoleZeroMapper
{
public:
    // Multiplies every pole and zero by cutoff (rad/s); infinite zeros stay infinite. The gain is
    // not written.
    static void prototypeToAnalogLowpass(Complex* poles, int numPoles, Complex* zeros, int numZeros,
                                         double* gain, double cutoff);
    // s -> (1 + s / (2 fs)) / (1 - s / (2 fs)); an infinite zero becomes -1. The gain is not written.
    static void bilinearAnalogToDigital(Complex* poles, int numPoles, Complex* zeros, int numZeros,
                                        double sampleRate, double* gain);
};

}   // namespace tavic
