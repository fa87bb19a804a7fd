// The analytic magnitude of the nine cookbook responses, for checking the equaliser biquads.
#pragma once

#include <cmath>
#include <complex>

namespace DspTest {

// Each cookbook biquad is the bilinear transform of an analog prototype H(s) normalised to the
// design frequency; at a digital frequency hz it answers H(j tan(pi hz / rate) / tan(pi f0 / rate)).
inline double cookbookMagnitudeDb(int type, double hz, double f0, double rate, double q, double gainDb)
{
    const double omega = std::tan(M_PI * hz / rate) / std::tan(M_PI * f0 / rate);
    const std::complex<double> s(0.0, omega);
    const std::complex<double> one(1.0, 0.0);
    const double a = std::pow(10.0, gainDb / 40.0);
    const std::complex<double> resonant = s * s + s / q + one;
    std::complex<double> h;
    switch (type) {
    case 0:
        h = one / resonant;
        break;
    case 1:
        h = s * s / resonant;
        break;
    case 2:
        h = s / resonant;
        break;
    case 3:
        h = (s / q) / resonant;
        break;
    case 4:
        h = (s * s + one) / resonant;
        break;
    case 5:
        h = (s * s - s / q + one) / resonant;
        break;
    case 6:
        h = (s * s + s * (a / q) + one) / (s * s + s / (a * q) + one);
        break;
    case 7:
        h = a * (s * s + (std::sqrt(a) / q) * s + a) / (a * s * s + (std::sqrt(a) / q) * s + one);
        break;
    case 8:
        h = a * (a * s * s + (std::sqrt(a) / q) * s + one) / (s * s + (std::sqrt(a) / q) * s + a);
        break;
    default:
        return -INFINITY;
    }
    return 20.0 * std::log10(std::abs(h));
}

}   // namespace DspTest
