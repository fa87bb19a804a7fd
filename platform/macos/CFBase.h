// Reference-counted platform values: the base object, retain and release.
#pragma once

#include "MacTypes.h"

#include <atomic>

namespace MacOS {

// Kinds of value, as CFGetTypeID answers them.
enum : unsigned long
{
    kCFStringKind = 1,
    kCFNumberKind = 2,
    kCFDataKind = 3,
    kCFDictionaryKind = 4,
    kCFURLKind = 5,
    kCFRunLoopTimerKind = 6,
};

// Every value handed out by the CF calls derives from this. Created with a count of one; the
// last CFRelease deletes it. Constant strings (CFSTR) are never deleted. Counting is atomic, so
// values may be retained and released on any thread; the values themselves are not locked.
class CFObject
{
public:
    explicit CFObject(unsigned long typeID) : mTypeID(typeID) {}
    virtual ~CFObject() = default;
    CFObject(const CFObject&) = delete;
    CFObject& operator=(const CFObject&) = delete;

    // Same kind and same contents; the base compares identity.
    virtual bool equals(const CFObject& other) const { return this == &other; }

    unsigned long typeID() const { return mTypeID; }
    std::atomic<long> mRetainCount{1};
    bool mImmortal = false;

private:
    unsigned long mTypeID;
};

}   // namespace MacOS

typedef const MacOS::CFObject* CFTypeRef;
typedef CFTypeRef CFPropertyListRef;
typedef unsigned long CFTypeID;
typedef long CFIndex;
typedef const void* CFAllocatorRef;   // only the default allocator exists

constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

// Null is ignored by both (the platform would crash; we would rather not).
CFTypeRef CFRetain(CFTypeRef value);
void CFRelease(CFTypeRef value);
CFIndex CFGetRetainCount(CFTypeRef value);
CFTypeID CFGetTypeID(CFTypeRef value);   // 0 for null
Boolean CFEqual(CFTypeRef a, CFTypeRef b);
