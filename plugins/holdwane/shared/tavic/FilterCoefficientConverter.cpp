// Biquad stages from single roots of conjugate pairs; the gain normalisation is the DSP library's.
#include "FilterCoefficientConverter.h"

#include "tavic2/FilterCoefficientConverter.h"

#include <algorithm>

namespace tavic {

// Builds second-order stages by multiplying (1 - r z^-1) with its conjugate factor, so one stored
// root stands for two. Every b0 starts at 1, which leaves the stage gains dependent on the roots
// until normalizeBiquadStages rescales the numerators.
void FilterCoefficientConverter::polesAndZerosToBiquadCascade(const Complex* poles, int numPoles,
                                                              const Complex* zeros, int numZeros, double* b0,
                                                              double* b1, double* b2, double* a1, double* a2,
                                                              bool lastStageIsFirstOrder)
{
    const int stages = std::max(numPoles, numZeros);
    for (int i = 0; i < stages; ++i) {
        const Complex& z = zeros[i];
        const Complex& p = poles[i];
        b0[i] = 1.0;
        b1[i] = -2.0 * z.real();
        b2[i] = z.real() * z.real() + z.imaginary() * z.imaginary();
        // A pole at 0.5 + 0.5j gives a1 = -1 and a2 = 0.5.
        a1[i] = -2.0 * p.real();
        a2[i] = p.real() * p.real() + p.imaginary() * p.imaginary();
    }
    // The loop has already counted the last root twice. A zero at -1 gave 1 + 2 z^-1 + z^-2 there,
    // and this overwrites it with 1 + z^-1.
    if (lastStageIsFirstOrder && stages > 0) {
        const int last = stages - 1;
        b1[last] = -zeros[last].real();
        b2[last] = 0.0;
        a1[last] = -poles[last].real();
        a2[last] = 0.0;
    }
}

void FilterCoefficientConverter::normalizeBiquadStages(double* b0, double* b1, double* b2, double* a1,
                                                       double* a2, double omega, int numStages, double gain)
{
    tavic2::FilterCoefficientConverter::normalizeBiquadStages(b0, b1, b2, a1, a2, omega, numStages, gain);
}

}   // namespace tavic
