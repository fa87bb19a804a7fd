// One scope of an Audio Unit (global, input, output, group, part) and its elements.
#pragma once

#include "AUElement.h"

#include <memory>
#include <vector>

class AUIOElement;

// Elements are made by the unit (AUBase::CreateElement) as the count grows. Main thread.
class AUScope
{
public:
    AUScope(AUBase* audioUnit, AudioUnitScope scope) : mAudioUnit(audioUnit), mScope(scope) {}

    AudioUnitScope GetScope() const { return mScope; }
    UInt32 GetNumberOfElements() const { return UInt32(mElements.size()); }
    // Grows by new elements or shrinks from the end.
    void SetNumberOfElements(UInt32 count);
    AUElement* GetElement(UInt32 index) const;       // null outside the scope
    AUIOElement* GetIOElement(UInt32 index) const;   // null outside or when not an I/O element
    // The element, or throws kAudioUnitErr_InvalidElement (the dispatcher answers it).
    AUElement* SafeGetElement(UInt32 index) const;

private:
    AUBase* mAudioUnit;
    AudioUnitScope mScope;
    std::vector<std::unique_ptr<AUElement>> mElements;
};
