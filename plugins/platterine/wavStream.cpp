// Reading and seeking in the stream's own copy of the bytes.
#include "wavStream.h"

#include <algorithm>
#include <cstring>

namespace Platterine {

wavStream::wavStream(const void* data, size_t size)
{
    if (data != nullptr && size > 0) {
        mBuffer = std::make_unique<unsigned char[]>(size);
        std::memcpy(mBuffer.get(), data, size);
        mSize = static_cast<long long>(size);
    }
}

wavStream::~wavStream() = default;

int wavStream::read(void* data, int length)
{
    // A stream made from null or empty data has no buffer and mSize 0, so the count below is 0 and
    // the null buffer is never read.
    if (data == nullptr || length <= 0) {
        return 0;
    }
    // With 10 bytes held and the position at 8, a request for 4 copies 2 and moves to 10, where
    // eof() turns true.
    const long long count = std::min<long long>(length, mSize - mPosition);
    if (count <= 0) {
        return 0;
    }
    std::memcpy(data, mBuffer.get() + mPosition, static_cast<size_t>(count));
    mPosition += count;
    return static_cast<int>(count);
}

long long wavStream::seek(long long offset, CMethode method)
{
    long long target = 0;
    switch (method) {
    case kFromStart:
        target = offset;
        break;
    case kFromCurrent:
        target = mPosition + offset;
        break;
    case kBackFromEnd:
        // A positive offset counts backwards: of 100 bytes, 8 leads to 92.
        target = mSize - offset;
        break;
    default:
        return -1;
    }
    mPosition = std::clamp(target, 0LL, mSize);
    return mPosition;
}

}   // namespace Platterine
