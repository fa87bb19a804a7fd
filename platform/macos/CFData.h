// Immutable platform byte blocks.
#pragma once

#include "CFBase.h"

#include <vector>

namespace MacOS {

class CFDataObject : public CFObject
{
public:
    explicit CFDataObject(std::vector<UInt8> bytes) : CFObject(kCFDataKind), mBytes(std::move(bytes)) {}
    bool equals(const CFObject& other) const override
    {
        return mBytes == static_cast<const CFDataObject&>(other).mBytes;
    }

    const std::vector<UInt8> mBytes;
};

}   // namespace MacOS

typedef const MacOS::CFDataObject* CFDataRef;

CFTypeID CFDataGetTypeID();
// Copies length bytes. Null for a negative length, null bytes with a positive length, or when
// memory runs out.
CFDataRef CFDataCreate(CFAllocatorRef allocator, const UInt8* bytes, CFIndex length);
CFIndex CFDataGetLength(CFDataRef data);
const UInt8* CFDataGetBytePtr(CFDataRef data);   // null for an empty block
