// Stage pairing and gain normalisation of the IIR designer.
#include "FilterCoefficientConverter.h"

#include <cmath>
#include <complex>

namespace tavic2 {

void FilterCoefficientConverter::polesAndZerosToBiquadCascade(const Complex* poles, const Complex* zeros,
                                                              int n, double* b0, double* b1, double* b2,
                                                              double* a1, double* a2)
{
    for (int k = 0; k < n / 2; ++k) {
        const Complex& z0 = zeros[2 * k];
        const Complex& z1 = zeros[2 * k + 1];
        const Complex& p0 = poles[2 * k];
        const Complex& p1 = poles[2 * k + 1];
        b0[k] = 1.0;
        b1[k] = -(z0 + z1).real();
        b2[k] = (z0 * z1).real();
        a1[k] = -(p0 + p1).real();
        a2[k] = (p0 * p1).real();
    }
    if (n % 2 != 0) {
        const int stage = n / 2;
        b0[stage] = 1.0;
        b1[stage] = -zeros[n - 1].real();
        b2[stage] = 0.0;
        a1[stage] = -poles[n - 1].real();
        a2[stage] = 0.0;
    }
}

void FilterCoefficientConverter::normalizeBiquadStages(double* b0, double* b1, double* b2, double* a1,
                                                       double* a2, double w, int stages, double gain)
{
    // |H(e^iw)| evaluated as |b0 + b1 e^-iw + b2 e^-2iw| / |1 + a1 e^-iw + a2 e^-2iw|: the same value as
    // the expanded sum of squares, without its cancellation for poles very close to z = 1 (a low
    // cut-off at a high rate), where the expanded form can turn negative.
    const std::complex<double> z1 = std::polar(1.0, -w);
    const std::complex<double> z2 = std::polar(1.0, -2.0 * w);
    for (int i = 0; i < stages; ++i) {
        const double numerator = std::abs(b0[i] + b1[i] * z1 + b2[i] * z2);
        const double denominator = std::abs(1.0 + a1[i] * z1 + a2[i] * z2);
        const double factor = gain / (numerator / denominator);
        b0[i] *= factor;
        b1[i] *= factor;
        b2[i] *= factor;
    }
}

}   // namespace tavic2
