// PNG bytes from one entry of the open resource archive.
#include "PNGNewResourceStream.h"

#include "ResourceAccess.h"

#include <cstring>

namespace Meruv {

// Serves one archive entry as a forward-only byte stream: open() takes the unpacked copy, read()
// moves mPosition through it, and release() gives it back before a reopen and at destruction.
PNGNewResourceStream::~PNGNewResourceStream()
{
    release();
}

void PNGNewResourceStream::release()
{
    if (mData)
        closeResource(mData);
    mData = nullptr;
    mSize = 0;
    mPosition = 0;
}

bool PNGNewResourceStream::open(const char* name)
{
    release();
    unsigned long size = 0;
    mData = GetResource(name, size);
    mSize = mData ? size : 0;
    return mData && mSize > 0;
}

void PNGNewResourceStream::read(unsigned char* data, size_t length)
{
    // mPosition never passes mSize, so the subtraction cannot wrap. With 10 bytes and position 8,
    // a request for 3 copies nothing.
    if (!mData || length > mSize - mPosition)
        return;
    std::memcpy(data, mData + mPosition, length);
    mPosition += length;
}

}   // namespace Meruv
