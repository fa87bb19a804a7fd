// Platform dictionaries.
#include "CFDictionary.h"

#include <new>

// Stores pairs in a vector and finds keys by scanning it, so each lookup costs time in proportion
// to the count. Two flags fixed at creation decide whether keys and values are retained; setting,
// removing and destruction consult the same flags, which keeps retains and releases in balance.
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {true};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {true};

namespace MacOS {

CFDictionaryObject::~CFDictionaryObject()
{
    for (auto& [key, value] : mPairs) {
        if (mRetainsKeys) {
            CFRelease(key);
        }
        if (mRetainsValues) {
            CFRelease(value);
        }
    }
}

}   // namespace MacOS

namespace {

// Returns the end iterator when the key is absent. The result is valid only until mPairs next
// changes.
std::vector<std::pair<CFTypeRef, CFTypeRef>>::const_iterator find(CFDictionaryRef dictionary, CFTypeRef key)
{
    for (auto it = dictionary->mPairs.begin(); it != dictionary->mPairs.end(); ++it) {
        if (dictionary->mRetainsKeys ? bool(CFEqual(it->first, key)) : it->first == key) {
            return it;
        }
    }
    return dictionary->mPairs.end();
}

}   // namespace

CFTypeID CFDictionaryGetTypeID()
{
    return MacOS::kCFDictionaryKind;
}

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks)
{
    try {
        auto* dictionary =
            new MacOS::CFDictionaryObject(keyCallBacks != nullptr && keyCallBacks->retains,
                                          valueCallBacks != nullptr && valueCallBacks->retains);
        if (capacity > 0) {
            dictionary->mPairs.reserve(size_t(capacity));
        }
        return dictionary;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CFDictionarySetValue(CFMutableDictionaryRef dictionary, CFTypeRef key, CFTypeRef value)
{
    if (dictionary == nullptr || key == nullptr) {
        return;
    }
    // The new value is retained before the old one is released. Setting the value already stored
    // would otherwise drop its last reference and leave a dangling pointer.
    if (dictionary->mRetainsValues) {
        CFRetain(value);
    }
    auto found = find(dictionary, key);
    if (found != dictionary->mPairs.end()) {
        // find yields a const iterator, so its position is turned into an index to reach the pair
        // for writing.
        auto& pair = dictionary->mPairs[size_t(found - dictionary->mPairs.begin())];
        if (dictionary->mRetainsValues) {
            CFRelease(pair.second);
        }
        pair.second = value;
        return;
    }
    // Only a new pair retains the key; a replacement keeps the key object stored first.
    if (dictionary->mRetainsKeys) {
        CFRetain(key);
    }
    dictionary->mPairs.emplace_back(key, value);
}

CFTypeRef CFDictionaryGetValue(CFDictionaryRef dictionary, CFTypeRef key)
{
    if (dictionary == nullptr || key == nullptr) {
        return nullptr;
    }
    auto found = find(dictionary, key);
    // A key stored with a null value also gives null; CFDictionaryContainsKey tells the two cases
    // apart.
    return found == dictionary->mPairs.end() ? nullptr : found->second;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, CFTypeRef key)
{
    return dictionary != nullptr && key != nullptr && find(dictionary, key) != dictionary->mPairs.end();
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary)
{
    return dictionary == nullptr ? 0 : CFIndex(dictionary->mPairs.size());
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, CFTypeRef key)
{
    if (dictionary == nullptr || key == nullptr) {
        return;
    }
    auto found = find(dictionary, key);
    if (found == dictionary->mPairs.end()) {
        return;
    }
    // The pair is copied because erase invalidates found. Releasing comes last, so the list no
    // longer holds the pointers when a release deletes their objects.
    const auto pair = *found;
    dictionary->mPairs.erase(found);
    if (dictionary->mRetainsKeys) {
        CFRelease(pair.first);
    }
    if (dictionary->mRetainsValues) {
        CFRelease(pair.second);
    }
}
