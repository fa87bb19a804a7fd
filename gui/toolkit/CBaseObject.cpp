// Reference counting of toolkit objects.
#include "CBaseObject.h"

#include "AtomicCounters.h"

namespace Meruv {

int64_t CBaseObject::notify(CBaseObject*, const char*)
{
    return 0;
}

void CBaseObject::forget()
{
    // The decrement answers the count before it: the caller that took it from 1 owns the deletion.
    if (Tarsis::AtomicDecrement(mReferenceCount) == 1)
        delete this;
}

int CBaseObject::remember()
{
    return Tarsis::AtomicIncrement(mReferenceCount);
}

}   // namespace Meruv
