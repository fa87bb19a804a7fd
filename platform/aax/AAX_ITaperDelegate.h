// How a parameter maps its real value onto 0..1, and the two mappings the adapter uses.
#pragma once

#include <algorithm>

// Owned by the parameter it was cloned into. Pure; any thread.
template <typename T> class AAX_ITaperDelegate
{
public:
    virtual ~AAX_ITaperDelegate() = default;
    // The caller owns the returned copy; AAX_CParameter puts it in a unique_ptr.
    virtual AAX_ITaperDelegate* Clone() const = 0;
    virtual T ConstrainRealValue(T value) const = 0;
    virtual T NormalizedToReal(double normalized) const = 0;
    virtual double RealToNormalized(T value) const = 0;
};

template <typename T> class AAX_CLinearTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_CLinearTaperDelegate(T minimum = 0, T maximum = 1) : mMinimum(minimum), mMaximum(maximum) {}

    AAX_ITaperDelegate<T>* Clone() const override { return new AAX_CLinearTaperDelegate(*this); }
    T ConstrainRealValue(T value) const override
    {
        // Ordering the bounds allows a reversed range, with the minimum above the maximum, since
        // std::clamp needs its low bound first.
        return std::clamp(value, std::min(mMinimum, mMaximum), std::max(mMinimum, mMaximum));
    }
    T NormalizedToReal(double normalized) const override
    {
        const double clamped = std::clamp(normalized, 0.0, 1.0);
        // A range from 10 to 0 runs downwards: 0.25 gives 10 + 0.25 * -10 = 7.5. The final
        // constraint keeps rounding from leaving the range.
        return ConstrainRealValue(static_cast<T>(mMinimum + clamped * (mMaximum - mMinimum)));
    }
    double RealToNormalized(T value) const override
    {
        // An empty range would divide by zero below, so each value maps to 0.
        if (mMaximum == mMinimum) {
            return 0.0;
        }
        // For -10 to 10, a value of 5 gives 15 / 20 = 0.75, while 30 is first constrained to 10
        // and gives 1.0.
        const double normalized =
            (double(ConstrainRealValue(value)) - mMinimum) / (double(mMaximum) - mMinimum);
        return std::clamp(normalized, 0.0, 1.0);
    }

private:
    T mMinimum;
    T mMaximum;
};

// Normalised values from one half up are true.
template <typename T> class AAX_CBinaryTaperDelegate : public AAX_ITaperDelegate<T>
{
public:
    AAX_ITaperDelegate<T>* Clone() const override { return new AAX_CBinaryTaperDelegate(*this); }
    T ConstrainRealValue(T value) const override { return value; }
    T NormalizedToReal(double normalized) const override { return static_cast<T>(normalized >= 0.5); }
    // The two ends lie on either side of the 0.5 threshold, so true and false survive a round
    // trip.
    double RealToNormalized(T value) const override { return value ? 1.0 : 0.0; }
};
