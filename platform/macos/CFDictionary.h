// Platform dictionaries of CF keys and values (the form property lists take).
#pragma once

#include "CFBase.h"

#include <utility>
#include <vector>

// Only the CF-type behaviour exists: with these callbacks keys and values are retained when
// stored, released when replaced or when the dictionary goes, and keys compare with CFEqual.
// Null callbacks store keys and values without retaining them (keys then compare by identity).
struct CFDictionaryKeyCallBacks
{
    bool retains;
};
struct CFDictionaryValueCallBacks
{
    bool retains;
};
extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

namespace MacOS {

// A short list of pairs in insertion order; the dictionaries we build hold a handful of keys.
class CFDictionaryObject : public CFObject
{
public:
    CFDictionaryObject(bool retainsKeys, bool retainsValues)
        : CFObject(kCFDictionaryKind), mRetainsKeys(retainsKeys), mRetainsValues(retainsValues)
    {}
    ~CFDictionaryObject() override;

    const bool mRetainsKeys;
    const bool mRetainsValues;
    std::vector<std::pair<CFTypeRef, CFTypeRef>> mPairs;
};

}   // namespace MacOS

typedef const MacOS::CFDictionaryObject* CFDictionaryRef;
typedef MacOS::CFDictionaryObject* CFMutableDictionaryRef;

CFTypeID CFDictionaryGetTypeID();
// capacity is a hint only. Null when memory runs out.
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef allocator, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks);
// Adds or replaces. A null dictionary or key is ignored.
void CFDictionarySetValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value);
// The stored value (not retained for the caller) or null.
CFTypeRef CFDictionaryGetValue(CFDictionaryRef dictionary, CFTypeRef key);
Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, CFTypeRef key);
CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary);
void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, CFTypeRef key);
