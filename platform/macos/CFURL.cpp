// Platform URLs of local paths.
#include "CFURL.h"

#include <new>

// Wraps a local path in a URL object and hands the path back as a new string, without checking or
// changing its bytes.
CFTypeID CFURLGetTypeID()
{
    return MacOS::kCFURLKind;
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* bytes, CFIndex length,
                                                 Boolean isDirectory)
{
    if (bytes == nullptr || length <= 0) {
        return nullptr;
    }
    // The path's length is counted, not zero-terminated; copying it may throw, which becomes null
    // here.
    try {
        return new MacOS::CFURLObject(std::string(reinterpret_cast<const char*>(bytes), size_t(length)),
                                      isDirectory);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle)
{
    if (url == nullptr) {
        return nullptr;
    }
    return new (std::nothrow) MacOS::CFStringObject(url->mPath);
}
