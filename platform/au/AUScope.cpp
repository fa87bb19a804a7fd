// Scope element lists.
#include "AUScope.h"

#include "AUBase.h"
#include "AUIOElement.h"

// Owns a scope's elements and resizes the list at its end, so the remaining elements keep their
// index and address.
void AUScope::SetNumberOfElements(UInt32 count)
{
    while (mElements.size() > count) {
        mElements.pop_back();
    }
    while (mElements.size() < count) {
        // The size before the push is the new element's index: growing from 1 to 3 creates 1, then
        // 2.
        mElements.push_back(mAudioUnit->CreateElement(mScope, UInt32(mElements.size())));
    }
}

AUElement* AUScope::GetElement(UInt32 index) const
{
    return index < mElements.size() ? mElements[index].get() : nullptr;
}

AUIOElement* AUScope::GetIOElement(UInt32 index) const
{
    return dynamic_cast<AUIOElement*>(GetElement(index));
}

AUElement* AUScope::SafeGetElement(UInt32 index) const
{
    AUElement* element = GetElement(index);
    if (element == nullptr) {
        throw OSStatus(kAudioUnitErr_InvalidElement);
    }
    return element;
}
