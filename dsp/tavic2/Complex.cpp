// Complex arithmetic for the IIR designer.
#include "Complex.h"

#include <cmath>
#include <limits>

namespace tavic2 {

// Supplies the complex arithmetic behind the filter roots. The compound operators update their
// left operand in place, and the inline binary operators work on a copy through them. sqrtC goes
// through polar form, while cosC combines two expC calls. Infinity is a marker to test with
// isInfinite before arithmetic, since infinity times a zero part is NaN.
double Complex::getRadius() const
{
    return std::hypot(mReal, mImaginary);
}

double Complex::getAngle() const
{
    if (mReal == 0.0 && mImaginary == 0.0) {
        return 0.0;
    }
    return std::atan2(mImaginary, mReal);
}

bool Complex::isInfinite() const
{
    return std::isinf(mReal) || std::isinf(mImaginary);
}

Complex Complex::infinity()
{
    return Complex(std::numeric_limits<double>::infinity(), 0.0);
}

Complex& Complex::operator+=(const Complex& other)
{
    mReal += other.mReal;
    mImaginary += other.mImaginary;
    return *this;
}

Complex& Complex::operator-=(const Complex& other)
{
    mReal -= other.mReal;
    mImaginary -= other.mImaginary;
    return *this;
}

Complex& Complex::operator*=(const Complex& other)
{
    // The new real part waits in a local because the imaginary part still needs the old one: (1 +
    // 2i)(3 + 4i) gives -5 + 10i.
    const double real = mReal * other.mReal - mImaginary * other.mImaginary;
    mImaginary = mReal * other.mImaginary + mImaginary * other.mReal;
    mReal = real;
    return *this;
}

Complex& Complex::operator/=(const Complex& other)
{
    // Smith's method keeps the quotient accurate when the divisor's parts differ widely in size.
    if (std::fabs(other.mReal) >= std::fabs(other.mImaginary)) {
        const double ratio = other.mImaginary / other.mReal;
        const double denominator = other.mReal + ratio * other.mImaginary;
        const double real = (mReal + mImaginary * ratio) / denominator;
        mImaginary = (mImaginary - mReal * ratio) / denominator;
        mReal = real;
    } else {
        // Dividing 1 + 2i by 3 + 4i comes here: ratio 0.75, denominator 6.25, result 0.44 + 0.08i.
        const double ratio = other.mReal / other.mImaginary;
        const double denominator = other.mImaginary + ratio * other.mReal;
        const double real = (mReal * ratio + mImaginary) / denominator;
        mImaginary = (mImaginary * ratio - mReal) / denominator;
        mReal = real;
    }
    return *this;
}

Complex expC(const Complex& z)
{
    const double magnitude = std::exp(z.real());
    return Complex(magnitude * std::cos(z.imaginary()), magnitude * std::sin(z.imaginary()));
}

Complex cosC(const Complex& z)
{
    const Complex iz(-z.imaginary(), z.real());
    const Complex sum = expC(iz) + expC(-iz);
    return Complex(sum.real() / 2.0, sum.imaginary() / 2.0);
}

Complex sqrtC(const Complex& z)
{
    const double radius = std::sqrt(z.getRadius());
    // Half of an angle between -pi and pi keeps the root in the right half-plane: -4 + 0i has
    // radius 2 and half angle pi / 2, so 2i.
    const double halfAngle = z.getAngle() / 2.0;
    return Complex(radius * std::cos(halfAngle), radius * std::sin(halfAngle));
}

}   // namespace tavic2
