// The atomic reference count of the stream objects.
#include "CReference.h"

namespace libFX {

void CReference::addRef()
{
    mReferences.fetch_add(1);
}

int CReference::releaseRef()
{
    if (mReferences.fetch_sub(1) - 1 <= 0) {
        delete this;
        return 1;
    }
    return 0;
}

}   // namespace libFX
