// Frequency transformations and the bilinear transform of the IIR designer.
#include "PoleZeroConverter.h"

#include <cmath>

namespace tavic2 {

namespace {

Complex scaled(const Complex& z, double factor)
{
    return Complex(z.real() * factor, z.imaginary() * factor);
}

struct RootSplit
{
    Complex plus;
    Complex minus;
};

// Band-pass: each root r gives c +- sqrt(c^2 - w0^2) with c = r b / 2; an infinite zero gives one
// zero at infinity and one at 0.
RootSplit splitForBandpass(const Complex& root, double bandwidth, double centreSquared)
{
    if (root.isInfinite()) {
        return {Complex::infinity(), Complex(0.0, 0.0)};
    }
    const Complex c = scaled(root, bandwidth / 2.0);
    const Complex d = sqrtC(c * c - Complex(centreSquared));
    return {c + d, c - d};
}

// Band-reject: the same with c = (b / 2) / r; an infinite zero gives +j w0 and -j w0.
RootSplit splitForBandreject(const Complex& root, double bandwidth, double centreSquared)
{
    if (root.isInfinite()) {
        const double centre = std::sqrt(centreSquared);
        return {Complex(0.0, centre), Complex(0.0, -centre)};
    }
    const Complex c = Complex(bandwidth / 2.0) / root;
    const Complex d = sqrtC(c * c - Complex(centreSquared));
    return {c + d, c - d};
}

// Arranges the split roots so that conjugates stay adjacent: a pair (r, r*) gives (r+, r*+, r-, r*-),
// a real root (plus, minus). Two infinite band-reject zeros already come as conjugates (+j w0, -j w0)
// and keep that order.
template <typename Split> void splitRoots(const Complex* in, Complex* out, int n, Split split)
{
    for (int k = 0; k < n / 2; ++k) {
        const RootSplit first = split(in[2 * k]);
        const RootSplit second = split(in[2 * k + 1]);
        const bool keepsOwnPairs = in[2 * k].isInfinite() && first.plus.imaginary() != 0.0;
        if (keepsOwnPairs) {
            out[4 * k] = first.plus;
            out[4 * k + 1] = first.minus;
            out[4 * k + 2] = second.plus;
            out[4 * k + 3] = second.minus;
        } else {
            out[4 * k] = first.plus;
            out[4 * k + 1] = second.plus;
            out[4 * k + 2] = first.minus;
            out[4 * k + 3] = second.minus;
        }
    }
    if (n % 2 != 0) {
        const RootSplit last = split(in[n - 1]);
        out[2 * n - 2] = last.plus;
        out[2 * n - 1] = last.minus;
    }
}

}   // namespace

void PoleZeroConverter::sPlanePrototypeToLowpass(const Complex* poles, const Complex* zeros,
                                                 Complex* outPoles, Complex* outZeros, int n, double w)
{
    for (int i = 0; i < n; ++i) {
        outPoles[i] = scaled(poles[i], w);
        outZeros[i] = zeros[i].isInfinite() ? Complex::infinity() : scaled(zeros[i], w);
    }
}

void PoleZeroConverter::sPlanePrototypeToHighpass(const Complex* poles, const Complex* zeros,
                                                  Complex* outPoles, Complex* outZeros, int n, double w)
{
    for (int i = 0; i < n; ++i) {
        outPoles[i] = Complex(w) / poles[i];
        outZeros[i] = zeros[i].isInfinite() ? Complex(0.0, 0.0) : Complex(w) / zeros[i];
    }
}

void PoleZeroConverter::sPlanePrototypeToHighShelv(const Complex* poles, const Complex* zeros,
                                                   Complex* outPoles, Complex* outZeros, int n, double w)
{
    for (int i = 0; i < n; ++i) {
        const Complex pole = poles[i];
        outPoles[i] = scaled(zeros[i], w);
        outZeros[i] = scaled(pole, w);
    }
}

void PoleZeroConverter::sPlanePrototypeToBandpass(const Complex* poles, const Complex* zeros,
                                                  Complex* outPoles, Complex* outZeros, int n, double wl,
                                                  double wu)
{
    const double bandwidth = wu - wl;
    const double centreSquared = wl * wu;
    auto split = [&](const Complex& root) { return splitForBandpass(root, bandwidth, centreSquared); };
    splitRoots(poles, outPoles, n, split);
    splitRoots(zeros, outZeros, n, split);
}

void PoleZeroConverter::sPlanePrototypeToBandreject(const Complex* poles, const Complex* zeros,
                                                    Complex* outPoles, Complex* outZeros, int n, double wl,
                                                    double wu)
{
    const double bandwidth = wu - wl;
    const double centreSquared = wl * wu;
    auto split = [&](const Complex& root) { return splitForBandreject(root, bandwidth, centreSquared); };
    splitRoots(poles, outPoles, n, split);
    splitRoots(zeros, outZeros, n, split);
}

void PoleZeroConverter::bilinearAnalogToDigital(Complex* poles, int nPoles, Complex* zeros, int nZeros,
                                                double fs, double* /*gain*/)
{
    const double t = 1.0 / (2.0 * fs);
    auto map = [t](const Complex& s) {
        const Complex st = scaled(s, t);
        return (Complex(1.0) + st) / (Complex(1.0) - st);
    };
    for (int i = 0; i < nPoles; ++i) {
        poles[i] = poles[i].isInfinite() ? Complex(-1.0, 0.0) : map(poles[i]);
    }
    for (int i = 0; i < nZeros; ++i) {
        zeros[i] = zeros[i].isInfinite() ? Complex(-1.0, 0.0) : map(zeros[i]);
    }
}

}   // namespace tavic2
