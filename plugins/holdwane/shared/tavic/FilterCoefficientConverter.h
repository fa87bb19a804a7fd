// Pairs one pole and one zero per conjugate pair into biquad stages and normalises stage gains.
#pragma once

#include "Complex.h"

namespace tavic {

class FilterCoefficientConverter
{
public:
    // Stage i takes pole i and zero i with their implied conjugates: b0 = 1, b1 = -2 Re z,
    // b2 = |z|^2, a1 = -2 Re p, a2 = |p|^2. The stage count is the larger of numPoles and numZeros,
    // and both arrays hold that many entries. With lastStageIsFirstOrder the last stage is
    // 1 - Re z z^-1 over 1 - Re p z^-1.
    static void polesAndZerosToBiquadCascade(const Complex* poles, int numPoles, const Complex* zeros,
                                             int numZeros, double* b0, double* b1, double* b2, double* a1,
                                             double* a2, bool lastStageIsFirstOrder);
    // Scales each stage's numerator so that its magnitude at omega (rad/sample) equals gain.
    static void normalizeBiquadStages(double* b0, double* b1, double* b2, double* a1, double* a2,
                                      double omega, int numStages, double gain);
};

}   // namespace tavic
