// Platform URLs of local files and folders (the bundle location an editor view is found by).
#pragma once

#include "CFString.h"

namespace MacOS {

class CFURLObject : public CFObject
{
public:
    CFURLObject(std::string path, bool isDirectory)
        : CFObject(kCFURLKind), mPath(std::move(path)), mIsDirectory(isDirectory)
    {}
    bool equals(const CFObject& other) const override
    {
        return mPath == static_cast<const CFURLObject&>(other).mPath;
    }

    const std::string mPath;   // absolute POSIX path, UTF-8
    const bool mIsDirectory;
};

}   // namespace MacOS

typedef const MacOS::CFURLObject* CFURLRef;
typedef CFIndex CFURLPathStyle;

enum : CFURLPathStyle
{
    kCFURLPOSIXPathStyle = 0,
};

CFTypeID CFURLGetTypeID();
// From a POSIX path of length bytes; null for null or empty bytes.
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, const UInt8* bytes, CFIndex length,
                                                 Boolean isDirectory);
// The path as a new string (the caller releases it); null for a null URL.
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style);
