// PNG bytes from a file.
#include "PNGFileStream.h"

namespace Meruv {

// Reads PNG data from a file: open acquires the handle, read takes bytes in file order, and the
// destructor closes it.
PNGFileStream::~PNGFileStream()
{
    if (mFile)
        std::fclose(mFile);
}

bool PNGFileStream::open(const char* path)
{
    // A repeated open closes the earlier file first, so its handle does not leak.
    if (mFile)
        std::fclose(mFile);
    mFile = path ? std::fopen(path, "rb") : nullptr;
    return mFile != nullptr;
}

void PNGFileStream::read(unsigned char* data, size_t length)
{
    if (mFile)
        std::fread(data, 1, length, mFile);
}

}   // namespace Meruv
