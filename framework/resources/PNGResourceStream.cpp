// PNG bytes for a resource description.
#include "PNGResourceStream.h"

#include <cstring>

namespace Meruv {

bool PNGResourceStream::open(const CResourceDescription&)
{
    return false;
}

void PNGResourceStream::read(unsigned char* data, size_t length)
{
    if (!mData || length > mSize - mPosition)
        return;
    std::memcpy(data, mData + mPosition, length);
    mPosition += length;
}

}   // namespace Meruv
