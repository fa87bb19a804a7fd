// s-plane frequency transformations of prototype roots and the bilinear transform into the z-plane.
#pragma once

#include "Complex.h"

namespace tavic2 {

// Each transformation reads n poles and n zeros and writes the transformed roots to the output
// arrays (2n of each for band-pass and band-reject). Entries 2k and 2k + 1 of the input are a
// conjugate pair; an odd n ends with a real root. Outputs keep conjugate roots next to each other.
// Frequencies are in radians per second.
class PoleZeroConverter
{
public:
    static void sPlanePrototypeToLowpass(const Complex* poles, const Complex* zeros, Complex* outPoles,
                                         Complex* outZeros, int n, double w);
    static void sPlanePrototypeToHighpass(const Complex* poles, const Complex* zeros, Complex* outPoles,
                                          Complex* outZeros, int n, double w);
    static void sPlanePrototypeToHighShelv(const Complex* poles, const Complex* zeros, Complex* outPoles,
                                           Complex* outZeros, int n, double w);
    static void sPlanePrototypeToBandpass(const Complex* poles, const Complex* zeros, Complex* outPoles,
                                          Complex* outZeros, int n, double wl, double wu);
    static void sPlanePrototypeToBandreject(const Complex* poles, const Complex* zeros, Complex* outPoles,
                                            Complex* outZeros, int n, double wl, double wu);
    // z = (1 + s / (2 fs)) / (1 - s / (2 fs)); an infinite zero becomes -1. The gain is not written.
    static void bilinearAnalogToDigital(Complex* poles, int nPoles, Complex* zeros, int nZeros, double fs,
                                        double* gain);
};

}   // namespace tavic2
