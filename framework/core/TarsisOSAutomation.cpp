// TarsisOS: the automation queue that applies parameter changes at their sample offsets.
#include "TarsisOS.h"

#include "AutoLock.h"
#include "ParameterProperty.h"

namespace Tarsis {

bool TarsisOS::addSyncParameterSetEvent(ParameterProperty* parameter, float normalized, int offset)
{
    if (parameter) {
        ParameterSetEvent event;
        event.sampleOffset = offset;
        event.plainValue = static_cast<float>(parameter->denormalize(normalized));
        event.normalizedValue = normalized;
        event.parameter = parameter;
        mEventList.addEvent(event);
    }
    return gAutomationSync != kAutomationSyncOff;
}

void TarsisOS::prepareSyncParameterSet(CHostTimeInfo&, int blockLength)
{
    Core::Threads::AutoLock lock(&mEventList.getLock());
    // Every event of a block is applied within it: late ones at its last sample.
    const int64_t last = blockLength > 0 ? blockLength - 1 : 0;
    for (int i = 0; i < mEventList.getNumEvents(); ++i) {
        ParameterSetEvent* event = mEventList.getEvent(i);
        if (event->sampleOffset >= blockLength) {
            event->sampleOffset = last;
        }
    }
}

void TarsisOS::syncSetParameters(int& subBlockLength)
{
    Core::Threads::AutoLock lock(&mEventList.getLock());
    const int count = mEventList.getNumEvents();
    if (count == 0) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const ParameterSetEvent* event = mEventList.getEvent(i);
        if (event->isPending() && event->sampleOffset >= 0 && event->sampleOffset < subBlockLength) {
            subBlockLength = static_cast<int>(event->sampleOffset);
        }
    }
    if (subBlockLength < 1) {
        subBlockLength = 1;
    }
    for (int i = count - 1; i >= 0; --i) {
        ParameterSetEvent* event = mEventList.getEvent(i);
        if (event->isPending() && event->sampleOffset <= 0) {
            ParameterProperty* parameter = event->parameter;
            const float plain = event->plainValue;
            const float normalized = event->normalizedValue;
            event->parameter = nullptr;
            // Listeners run inside setValue and may queue events (the list may grow), so the
            // event is looked up again afterwards.
            if (!setParameterByAutomation(static_cast<int>(parameter->mAutomationIndex), normalized)) {
                parameter->setValue(plain);
            }
            event = mEventList.getEvent(i);
        }
        event->sampleOffset -= subBlockLength;
    }
}

void TarsisOS::clearSyncSetEvents()
{
    mEventList.clear(true);
}

}   // namespace Tarsis
