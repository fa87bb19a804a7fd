// Platform numbers: creation from and conversion to the fixed-size kinds.
#include "CFNumber.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace MacOS {

// Holds each number as either a 64-bit integer or a double, whatever fixed-size type it came from.
// Creation widens the input to one of the two; reading narrows it to the requested type and
// reports whether the value survived unchanged. Equality crosses the two forms, so integer 2
// equals real 2.0.
bool CFNumberObject::equals(const CFObject& other) const
{
    const auto& number = static_cast<const CFNumberObject&>(other);
    // Two integers are compared directly, since as doubles 2^53 and 2^53 + 1 would look equal.
    if (!mIsFloat && !number.mIsFloat) {
        return mInteger == number.mInteger;
    }
    const double a = mIsFloat ? mReal : double(mInteger);
    const double b = number.mIsFloat ? number.mReal : double(number.mInteger);
    return a == b;
}

}   // namespace MacOS

namespace {

// Writes a result even when it returns false, which means the stored value differs from the
// number.
template <typename T> Boolean storeInteger(const MacOS::CFNumberObject& number, void* out)
{
    T value;
    bool exact;
    if (number.mIsFloat) {
        const double real = number.mReal;
        const bool inRange =
            real >= double(std::numeric_limits<T>::min()) && real <= double(std::numeric_limits<T>::max());
        // Fractions are cut towards zero and values out of range go to the nearer limit: for
        // int8_t, 2.5 gives 2 and 300.0 gives 127, both inexact. A NaN fails each comparison and
        // ends at the maximum.
        value =
            inRange ? T(real) : (real < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max());
        exact = inRange && double(value) == real;
    } else {
        // An integer source wraps instead of clamping: 300 as int8_t becomes 44, and the
        // comparison reports it as inexact.
        value = T(number.mInteger);
        exact = int64_t(value) == number.mInteger;
    }
    // Copying bytes puts no alignment demand on out.
    std::memcpy(out, &value, sizeof value);
    return exact;
}

template <typename T> Boolean storeReal(const MacOS::CFNumberObject& number, void* out)
{
    const T value = number.mIsFloat ? T(number.mReal) : T(number.mInteger);
    std::memcpy(out, &value, sizeof value);
    // NaN never equals itself, so it needs its own test to count as exact. Reading real 0.1 as
    // float returns false, 0.5 true.
    return number.mIsFloat ? (double(value) == number.mReal || std::isnan(number.mReal))
                           : int64_t(value) == number.mInteger;
}

}   // namespace

CFTypeID CFNumberGetTypeID()
{
    return MacOS::kCFNumberKind;
}

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value)
{
    if (value == nullptr) {
        return nullptr;
    }
    // The nothrow form turns exhausted memory into a null result.
    auto make = [](bool isFloat, int64_t integer, double real) {
        return new (std::nothrow) MacOS::CFNumberObject(isFloat, integer, real);
    };
    // type alone decides how many bytes are read, so value must point to an object of that type.
    switch (type) {
    case kCFNumberSInt8Type:
        return make(false, *static_cast<const int8_t*>(value), 0.0);
    case kCFNumberSInt16Type:
        return make(false, *static_cast<const int16_t*>(value), 0.0);
    case kCFNumberSInt32Type:
        return make(false, *static_cast<const int32_t*>(value), 0.0);
    case kCFNumberIntType:
        return make(false, *static_cast<const int*>(value), 0.0);
    case kCFNumberSInt64Type:
        return make(false, *static_cast<const int64_t*>(value), 0.0);
    case kCFNumberLongType:
        return make(false, *static_cast<const long*>(value), 0.0);
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
        return make(true, 0, *static_cast<const float*>(value));
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
        return make(true, 0, *static_cast<const double*>(value));
    default:
        return nullptr;
    }
}

// False covers two cases: an inexact conversion, which has written value, and a null argument or
// unknown type, which has not.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value)
{
    if (number == nullptr || value == nullptr) {
        return false;
    }
    switch (type) {
    case kCFNumberSInt8Type:
        return storeInteger<int8_t>(*number, value);
    case kCFNumberSInt16Type:
        return storeInteger<int16_t>(*number, value);
    case kCFNumberSInt32Type:
        return storeInteger<int32_t>(*number, value);
    case kCFNumberIntType:
        return storeInteger<int>(*number, value);
    case kCFNumberSInt64Type:
        return storeInteger<int64_t>(*number, value);
    case kCFNumberLongType:
        return storeInteger<long>(*number, value);
    case kCFNumberFloat32Type:
    case kCFNumberFloatType:
        return storeReal<float>(*number, value);
    case kCFNumberFloat64Type:
    case kCFNumberDoubleType:
        return storeReal<double>(*number, value);
    default:
        return false;
    }
}

Boolean CFNumberIsFloatType(CFNumberRef number)
{
    return number != nullptr && number->mIsFloat;
}
