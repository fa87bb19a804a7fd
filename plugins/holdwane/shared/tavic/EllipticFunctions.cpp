// Landen sequences, complete elliptic integrals, and sn, cd and the inverse sn of complex argument.
#include "EllipticFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tavic {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSteps = 7;
constexpr int kMaxSteps = 64;

Complex scaled(const Complex& z, double factor)
{
    return Complex(z.real() * factor, z.imaginary() * factor);
}

const Complex kJ(0.0, 1.0);

// exp(real part) x (cos, sin of the imaginary part)
Complex expOf(const Complex& z)
{
    const double magnitude = std::exp(z.real());
    return Complex(magnitude * std::cos(z.imaginary()), magnitude * std::sin(z.imaginary()));
}

Complex logOf(const Complex& z)
{
    return Complex(std::log(z.getRadius()), z.getAngle());
}

// The principal square root: square root of the radius, half the angle.
Complex sqrtOf(const Complex& z)
{
    const double radius = std::sqrt(z.getRadius());
    const double halfAngle = z.getAngle() / 2.0;
    return Complex(radius * std::cos(halfAngle), radius * std::sin(halfAngle));
}

// The ascending Landen recursion that turns sin or cos at modulus 0 into sn or cd at modulus k.
Complex ascend(Complex w, double k)
{
    double v[kSteps];
    landen(k, kSteps, v);
    for (int n = kSteps - 1; n >= 0; --n) {
        w = scaled(w, 1.0 + v[n]) / (Complex(1.0) + scaled(w * w, v[n]));
    }
    return w;
}

// The remainder of x / period, moved by one period towards 0 when its magnitude exceeds half of it.
double symmetricRemainder(double x, double period)
{
    double r = std::fmod(x, period);
    if (std::fabs(r) > period / 2.0) {
        r -= std::copysign(period, r);
    }
    return r;
}

}   // namespace

void landen(double k, int M, double* v)
{
    if (M <= 0 || !v) {
        return;
    }
    if (k == 0.0 || k == 1.0) {
        v[0] = k;
        std::fill(v + 1, v + M, 0.0);
        return;
    }
    for (int n = 0; n < M; ++n) {
        const double ratio = k / (1.0 + std::sqrt(1.0 - k * k));
        k = ratio * ratio;
        v[n] = k;
    }
}

void ellipticIntegral(double k, double* K, double* Kprime, int M)
{
    M = std::clamp(M, 1, kMaxSteps);
    double v[kMaxSteps];
    const double kp = std::sqrt(1.0 - k * k);
    const double infinity = std::numeric_limits<double>::infinity();
    if (K) {
        if (k == 1.0) {
            *K = infinity;
        } else if (k > 0.9999999999995) {
            const double b = std::log(kp / 4.0);
            *K = (kp * kp / 4.0) * (-b - 1.0) - b;
        } else {
            landen(k, M, v);
            double product = 1.0;
            for (int n = 0; n < M; ++n) {
                product *= 1.0 + v[n];
            }
            *K = kPi / 2.0 * product;
        }
    }
    if (Kprime) {
        if (k == 0.0) {
            *Kprime = infinity;
        } else if (k < 0.000001) {
            const double b = std::log(k / 4.0);
            *Kprime = (k * k / 4.0) * (-b - 1.0) - b;
        } else {
            landen(kp, M, v);
            double product = 1.0;
            for (int n = 0; n < M; ++n) {
                product *= 1.0 + v[n];
            }
            *Kprime = kPi / 2.0 * product;
        }
    }
}

Complex snC(Complex u, double k)
{
    const Complex w = scaled(u, kPi / 2.0);
    // sin(w) = (exp(j w) - exp(-j w)) x (-j / 2)
    const Complex s = (expOf(kJ * w) - expOf(-(kJ * w))) * Complex(0.0, -0.5);
    return ascend(s, k);
}

Complex cdC(Complex u, double k)
{
    const Complex w = scaled(u, kPi / 2.0);
    const Complex c = scaled(expOf(kJ * w) + expOf(-(kJ * w)), 0.5);
    return ascend(c, k);
}

Complex asnC(Complex w, double k)
{
    if (k == 1.0) {
        return Complex(1.0);
    }
    double v[kSteps];
    landen(k, kSteps, v);
    for (int n = 0; n < kSteps; ++n) {
        const double kn = n == 0 ? k : v[n - 1];
        const Complex root = sqrtOf(Complex(1.0) - scaled(w * w, kn * kn));
        w = scaled(w, 2.0) / scaled(Complex(1.0) + root, 1.0 + v[n]);
    }
    // u = (2 / pi) acos(w), taken as (2 / pi) (-j) ln(w + j sqrt(1 - w^2)).
    Complex u(0.0);
    if (!(w.real() == 1.0 && w.imaginary() == 0.0)) {
        u = scaled(Complex(0.0, -1.0) * logOf(w + kJ * sqrtOf(Complex(1.0) - w * w)), 2.0 / kPi);
    }
    double K = 0.0;
    double Kprime = 0.0;
    ellipticIntegral(k, &K, &Kprime, kSteps);
    const double real = symmetricRemainder(u.real(), 4.0);
    const double imaginary = symmetricRemainder(u.imaginary(), 2.0 * Kprime / K);
    return Complex(1.0 - real, -imaginary);
}

}   // namespace tavic
