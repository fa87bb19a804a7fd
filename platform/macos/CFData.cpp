// Platform byte blocks.
#include "CFData.h"

#include <new>

// Wraps a private copy of the caller's bytes in a counted object, with null standing for failure;
// the accessors accept null.
CFTypeID CFDataGetTypeID()
{
    return MacOS::kCFDataKind;
}

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length)
{
    // Null bytes with length 0 pass and make an empty block.
    if (length < 0 || (length > 0 && bytes == nullptr)) {
        return nullptr;
    }
    try {
        return new MacOS::CFDataObject(std::vector<UInt8>(bytes, bytes + length));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CFIndex CFDataGetLength(CFDataRef data)
{
    return data == nullptr ? 0 : CFIndex(data->mBytes.size());
}

const UInt8* CFDataGetBytePtr(CFDataRef data)
{
    return data == nullptr || data->mBytes.empty() ? nullptr : data->mBytes.data();
}
