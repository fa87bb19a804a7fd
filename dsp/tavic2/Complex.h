// Complex numbers of the IIR designer; an infinite part marks a zero at infinity.
#pragma once

namespace tavic2 {

class Complex
{
public:
    Complex() = default;
    Complex(double real) : mReal(real) {}
    Complex(double real, double imaginary) : mReal(real), mImaginary(imaginary) {}

    double real() const { return mReal; }
    double imaginary() const { return mImaginary; }

    double getRadius() const;
    double getAngle() const;   // 0 for 0 + 0i
    Complex getConjugate() const { return Complex(mReal, -mImaginary); }
    bool isInfinite() const;

    static Complex infinity();

    Complex operator-() const { return Complex(-mReal, -mImaginary); }
    Complex& operator+=(const Complex& other);
    Complex& operator-=(const Complex& other);
    Complex& operator*=(const Complex& other);
    Complex& operator/=(const Complex& other);

private:
    double mReal = 0.0;
    double mImaginary = 0.0;
};

inline Complex operator+(Complex a, const Complex& b)
{
    return a += b;
}
inline Complex operator-(Complex a, const Complex& b)
{
    return a -= b;
}
inline Complex operator*(Complex a, const Complex& b)
{
    return a *= b;
}
inline Complex operator/(Complex a, const Complex& b)
{
    return a /= b;
}

Complex expC(const Complex& z);    // e^Re z (cos Im z + i sin Im z)
Complex cosC(const Complex& z);    // (expC(iz) + expC(-iz)) / 2
Complex sqrtC(const Complex& z);   // principal square root

}   // namespace tavic2
