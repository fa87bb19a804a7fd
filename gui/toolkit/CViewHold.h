// Keeps toolkit objects alive for the length of a call that may release them.
#pragma once

#include <vector>

#include "CBaseObject.h"

namespace Meruv {

// One reference for the lifetime of the holder; null is allowed.
class CObjectHold
{
public:
    explicit CObjectHold(CBaseObject* object) : mObject(object)
    {
        if (mObject != nullptr)
            mObject->remember();
    }
    ~CObjectHold()
    {
        if (mObject != nullptr)
            mObject->forget();
    }
    CObjectHold(const CObjectHold&) = delete;
    CObjectHold& operator=(const CObjectHold&) = delete;

private:
    CBaseObject* mObject;
};

// A copy of a child list in which every view is remembered until the snapshot ends, so event
// handlers may add and remove views (or run nested event loops) while the caller walks it.
template <class View> class CViewSnapshot
{
public:
    explicit CViewSnapshot(const std::vector<View*>& views) : mViews(views)
    {
        for (View* view : mViews)
            view->remember();
    }
    ~CViewSnapshot()
    {
        for (View* view : mViews)
            view->forget();
    }
    CViewSnapshot(const CViewSnapshot&) = delete;
    CViewSnapshot& operator=(const CViewSnapshot&) = delete;

    const std::vector<View*>& views() const { return mViews; }

private:
    std::vector<View*> mViews;
};

}   // namespace Meruv
