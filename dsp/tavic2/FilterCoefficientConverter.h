// Pairs digital roots into biquad stages and normalises each stage's gain.
#pragma once

#include "Complex.h"

namespace tavic2 {

class FilterCoefficientConverter
{
public:
    // Stage k takes roots 2k and 2k + 1 (b0 = 1); an odd n ends with a first-order stage (b2 = a2 = 0).
    static void polesAndZerosToBiquadCascade(const Complex* poles, const Complex* zeros, int n, double* b0,
                                             double* b1, double* b2, double* a1, double* a2);
    // Scales b0, b1 and b2 of each stage so that its magnitude at w (radians per sample) equals gain.
    static void normalizeBiquadStages(double* b0, double* b1, double* b2, double* a1, double* a2, double w,
                                      int stages, double gain);
};

}   // namespace tavic2
