// Immutable platform numbers of the integer and floating-point kinds the code stores.
#pragma once

#include "CFBase.h"

namespace MacOS {

// Keeps integers as 64-bit integers and floating-point values as doubles.
class CFNumberObject : public CFObject
{
public:
    CFNumberObject(bool isFloat, int64_t integer, double real)
        : CFObject(kCFNumberKind), mIsFloat(isFloat), mInteger(integer), mReal(real)
    {}
    bool equals(const CFObject& other) const override;

    const bool mIsFloat;
    const int64_t mInteger;
    const double mReal;
};

}   // namespace MacOS

typedef const MacOS::CFNumberObject* CFNumberRef;
typedef CFIndex CFNumberType;

enum : CFNumberType
{
    kCFNumberSInt8Type = 1,
    kCFNumberSInt16Type = 2,
    kCFNumberSInt32Type = 3,
    kCFNumberSInt64Type = 4,
    kCFNumberFloat32Type = 5,
    kCFNumberFloat64Type = 6,
    kCFNumberIntType = 9,
    kCFNumberLongType = 10,
    kCFNumberFloatType = 12,
    kCFNumberDoubleType = 13,
};

CFTypeID CFNumberGetTypeID();
// Null for a null value pointer or an unknown type.
CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType type, const void* value);
// Writes the number converted to type; false when the conversion lost something (the value is
// still written, cut or rounded) or the type is unknown.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);
Boolean CFNumberIsFloatType(CFNumberRef number);
