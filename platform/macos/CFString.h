// Immutable platform strings: made from C text in an encoding, read back into a buffer.
#pragma once

#include "CFBase.h"

#include <string>

namespace MacOS {

// Holds the characters as UTF-8.
class CFStringObject : public CFObject
{
public:
    explicit CFStringObject(std::string utf8) : CFObject(kCFStringKind), mUTF8(std::move(utf8)) {}
    bool equals(const CFObject& other) const override
    {
        return mUTF8 == static_cast<const CFStringObject&>(other).mUTF8;
    }

    const std::string mUTF8;
};

// The interned string behind CFSTR: one per distinct text, never released.
const CFStringObject* constantString(const char* text);

}   // namespace MacOS

typedef const MacOS::CFStringObject* CFStringRef;
typedef UInt32 CFStringEncoding;

enum : CFStringEncoding
{
    kCFStringEncodingISOLatin1 = 0x0201,
    kCFStringEncodingUTF8 = 0x08000100,
    kCFStringEncodingASCII = 0x0600,
};

#define CFSTR(text) (MacOS::constantString("" text ""))

CFTypeID CFStringGetTypeID();
// Null when text is null, not valid in the encoding (UTF-8, ASCII) or memory runs out.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
// Writes the text and a terminating zero; false (buffer emptied when it has room) when the text
// does not fit in bufferSize bytes or has characters the encoding cannot hold.
Boolean CFStringGetCString(CFStringRef text, char* buffer, CFIndex bufferSize, CFStringEncoding encoding);
CFIndex CFStringGetLength(CFStringRef text);   // characters, not bytes
