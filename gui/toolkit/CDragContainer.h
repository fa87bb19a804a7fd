// The data of a drag in progress, handed to views with every drag event.
#pragma once

#include <cstdint>

#include "CBaseObject.h"

namespace Meruv {

// Item types a platform subclass reports.
enum CDragItemType : int32_t
{
    kDragItemFile = 0,
    kDragItemText = 2,
    kDragItemUnknown = -1,
    kDragItemError = -2
};

// The base holds the platform's drag data and the item count and yields no items; a platform
// subclass fills it. Main thread.
class CDragContainer : public CBaseObject
{
public:
    CDragContainer(void* platformDrag, int64_t count) : mPlatformDrag(platformDrag), mCount(count) {}
    ~CDragContainer() override;
    CDragContainer(const CDragContainer&) = delete;
    CDragContainer& operator=(const CDragContainer&) = delete;

    // Restarts at the first item.
    virtual void* first(int64_t& size, int32_t& type);
    // The next item (owned by the container until the next call), or null.
    virtual void* next(int64_t& size, int32_t& type);
    virtual int32_t getType(int64_t index) const;
    virtual int64_t getCount() const { return mCount; }

    void* getPlatformDrag() const { return mPlatformDrag; }

protected:
    void* mPlatformDrag;   // not owned
    int64_t mCount;
    int64_t mIterator = 0;
    void* mItem = nullptr;   // heap copy of the current item, freed by the destructor
};

}   // namespace Meruv
