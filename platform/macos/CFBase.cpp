// Retain, release and comparison of the platform values.
#include "CFBase.h"

// Keeps the count inside each value and deletes the value when the count runs out. Immortal values
// skip counting altogether, so their count never moves.
CFTypeRef CFRetain(CFTypeRef value)
{
    if (value != nullptr && !value->mImmortal) {
        const_cast<MacOS::CFObject*>(value)->mRetainCount.fetch_add(1, std::memory_order_relaxed);
    }
    return value;
}

void CFRelease(CFTypeRef value)
{
    if (value == nullptr || value->mImmortal) {
        return;
    }
    auto* object = const_cast<MacOS::CFObject*>(value);
    // fetch_sub returns the count before the decrement, so 1 marks the last owner. Acquire-release
    // ordering makes other owners' earlier writes visible before the delete.
    if (object->mRetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete object;
    }
}

CFIndex CFGetRetainCount(CFTypeRef value)
{
    return value == nullptr ? 0 : value->mRetainCount.load(std::memory_order_relaxed);
}

CFTypeID CFGetTypeID(CFTypeRef value)
{
    return value == nullptr ? 0 : value->typeID();
}

Boolean CFEqual(CFTypeRef a, CFTypeRef b)
{
    if (a == b) {
        return true;
    }
    if (a == nullptr || b == nullptr || a->typeID() != b->typeID()) {
        return false;
    }
    // The kinds match by now, which the overrides rely on for their static_cast.
    return a->equals(*b);
}
