// CFileFormat: whole-file reads and writes.
#include "CFileFormat.h"

#include "FilePaths.h"

#include <cstdio>
#include <new>

namespace Tarsis {

bool CFileFormat::loadFromFile(const char* path, char** outBuffer, long& length)
{
    if (!path || !outBuffer) {
        return false;
    }
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        return false;
    }
    const long size = fsize(file);
    // An empty file still gets a one-byte block, so success always hands out a non-null buffer. No
    // terminating zero is added; callers must go by length.
    char* buffer = new (std::nothrow) char[size > 0 ? size : 1];
    const bool complete =
        buffer && static_cast<long>(std::fread(buffer, 1, static_cast<size_t>(size), file)) == size;
    std::fclose(file);
    // The outputs are written only after a complete read, so a failure leaves the caller's
    // variables as they were.
    if (!complete) {
        delete[] buffer;
        return false;
    }
    *outBuffer = buffer;
    length = size;
    return true;
}

bool CFileFormat::saveToFile(const char* path, const char* data, long length)
{
    return ::saveBufferToFile(path, data, length);
}

}   // namespace Tarsis
