// The drag data base class.
#include "CDragContainer.h"

#include <cstdlib>

namespace Meruv {

// Behaves as a container without items: first rewinds mIterator and then calls the virtual next,
// so a subclass that overrides next changes first too.
CDragContainer::~CDragContainer()
{
    std::free(mItem);
}

void* CDragContainer::first(int64_t& size, int32_t& type)
{
    mIterator = 0;
    return next(size, type);
}

void* CDragContainer::next(int64_t& size, int32_t& type)
{
    size = 0;
    type = kDragItemError;
    return nullptr;
}

int32_t CDragContainer::getType(int64_t) const
{
    return kDragItemUnknown;
}

}   // namespace Meruv
