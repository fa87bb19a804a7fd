// ParameterEventList: at most one pending event per parameter.
#include "ParameterEventList.h"

#include "AutoLock.h"
#include "AutomationSync.h"

#include <algorithm>

namespace Tarsis {

// Holds parameter changes until the audio thread applies them, and defines the sync setting, which
// is global and starts off. Adding, clearing and releasing each take the list's lock.
AutomationSyncResolution gAutomationSync = kAutomationSyncOff;

ParameterEventList::ParameterEventList()
{
    mEvents.reserve(kReservedEvents);
}

void ParameterEventList::addEvent(ParameterSetEvent event)
{
    if (!event.parameter) {
        return;   // nothing to apply it to
    }
    Core::Threads::AutoLock lock(&mLock);
    // An applied event has a null parameter and so never matches here; a new change to that
    // parameter is appended as a fresh pending event.
    for (auto it = mEvents.rbegin(); it != mEvents.rend(); ++it) {
        if (it->parameter == event.parameter) {
            it->sampleOffset = event.sampleOffset;
            it->plainValue = event.plainValue;
            it->normalizedValue = event.normalizedValue;
            return;
        }
    }
    mEvents.push_back(event);
}

void ParameterEventList::clear(bool all)
{
    Core::Threads::AutoLock lock(&mLock);
    if (all) {
        mEvents.clear();
        return;
    }
    std::erase_if(mEvents, [](const ParameterSetEvent& event) { return !event.isPending(); });
}

void ParameterEventList::release()
{
    Core::Threads::AutoLock lock(&mLock);
    // The temporary takes over the storage and frees it; clear() would keep the capacity.
    std::vector<ParameterSetEvent>().swap(mEvents);
}

}   // namespace Tarsis
