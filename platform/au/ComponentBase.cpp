// Component-level calls and the instance storage.
#include "ComponentBase.h"

void SetComponentInstanceStorage(ComponentInstance instance, void* storage)
{
    // A null instance is ignored. Only the pointer is kept; the instance does not take over the
    // object behind it here.
    if (instance != nullptr) {
        instance->storage = storage;
    }
}

void* GetComponentInstanceStorage(ComponentInstance instance)
{
    return instance == nullptr ? nullptr : instance->storage;
}

OSStatus ComponentBase::ComponentEntryDispatch(ComponentParameters* params, ComponentBase* This)
{
    if (params == nullptr) {
        return badComponentSelector;
    }
    switch (params->what) {
    case kComponentCloseSelect:
        if (This != nullptr) {
            // Runs while the object is still whole: once the destructors have started, virtual
            // calls no longer reach the derived class. After the delete, no pointer to This may be
            // used.
            This->PreDestructor();
            delete This;
        }
        // Closing without an object also succeeds.
        return noErr;
    case kComponentVersionSelect:
        return This == nullptr ? OSStatus(0) : This->Version();
    // The result is a yes or no (1 or 0), not an error code. The answer comes from this fixed list
    // and does not look at This, so a selector newly handled by a derived dispatcher must be added
    // here too, or can-do will deny it.
    case kComponentCanDoSelect: {
        const auto selector = ComponentSelector(params->params[0]);
        switch (selector) {
        case kComponentOpenSelect:
        case kComponentCloseSelect:
        case kComponentVersionSelect:
        case kComponentCanDoSelect:
        case kAudioUnitInitializeSelect:
        case kAudioUnitUninitializeSelect:
        case kAudioUnitGetPropertyInfoSelect:
        case kAudioUnitGetPropertySelect:
        case kAudioUnitSetPropertySelect:
        case kAudioUnitGetParameterSelect:
        case kAudioUnitSetParameterSelect:
        case kAudioUnitResetSelect:
        case kAudioUnitAddPropertyListenerSelect:
        case kAudioUnitRenderSelect:
        case kMusicDeviceMIDIEventSelect:
        case kMusicDeviceStartNoteSelect:
        case kMusicDeviceStopNoteSelect:
            return 1;
        default:
            return 0;
        }
    }
    default:
        return badComponentSelector;
    }
}
