// Routing Audio Unit call blocks to the base class's operations.
#include "AUBase.h"
#include "ComponentCallBlock.h"

using AUCallBlock::unpack;

namespace {

// Turns a host's call block into a typed call on a unit, and the outcome into a status code.
// ComponentEntryDispatch deals with a missing block or unit, then hands over to dispatch, which
// picks the operation by selector and unpacks the arguments by position. Pointers that an
// operation takes by reference are tested for null before they are dereferenced. Selectors not
// listed go to ComponentBase, and OSStatus values thrown on the way are caught at the entry point.
OSStatus dispatch(const ComponentParameters& p, AUBase& unit)
{
    switch (p.what) {
    case kAudioUnitInitializeSelect:
        return unit.DoInitialize();
    case kAudioUnitUninitializeSelect:
        unit.DoCleanup();
        return noErr;
    case kAudioUnitGetPropertyInfoSelect: {
        UInt32 size = 0;
        Boolean writable = false;
        const OSStatus result = unit.DispatchGetPropertyInfo(unpack<UInt32>(p, 0), unpack<UInt32>(p, 1),
                                                             unpack<UInt32>(p, 2), size, writable);
        // Both outputs are optional, and neither is written after an error, so the caller's
        // variables then keep their old contents.
        if (result == noErr) {
            if (auto* outSize = unpack<UInt32*>(p, 3)) {
                *outSize = size;
            }
            if (auto* outWritable = unpack<Boolean*>(p, 4)) {
                *outWritable = writable;
            }
        }
        return result;
    }
    case kAudioUnitGetPropertySelect: {
        // The size slot works both ways: buffer capacity on the way in, size of the property on
        // the way out. A null data pointer is left for DispatchGetProperty to refuse.
        auto* ioSize = unpack<UInt32*>(p, 4);
        if (ioSize == nullptr) {
            return kAudioUnitErr_InvalidParameter;
        }
        return unit.DispatchGetProperty(unpack<UInt32>(p, 0), unpack<UInt32>(p, 1), unpack<UInt32>(p, 2),
                                        unpack<void*>(p, 3), *ioSize);
    }
    case kAudioUnitSetPropertySelect:
        return unit.DispatchSetProperty(unpack<UInt32>(p, 0), unpack<UInt32>(p, 1), unpack<UInt32>(p, 2),
                                        unpack<const void*>(p, 3), unpack<UInt32>(p, 4));
    case kAudioUnitGetParameterSelect: {
        auto* out = unpack<AudioUnitParameterValue*>(p, 3);
        if (out == nullptr) {
            return kAudioUnitErr_InvalidParameter;
        }
        return unit.GetParameter(unpack<UInt32>(p, 0), unpack<UInt32>(p, 1), unpack<UInt32>(p, 2), *out);
    }
    case kAudioUnitSetParameterSelect:
        return unit.SetParameter(unpack<UInt32>(p, 0), unpack<UInt32>(p, 1), unpack<UInt32>(p, 2),
                                 unpack<AudioUnitParameterValue>(p, 3), unpack<UInt32>(p, 4));
    case kAudioUnitResetSelect:
        return unit.Reset(unpack<UInt32>(p, 0), unpack<UInt32>(p, 1));
    case kAudioUnitAddPropertyListenerSelect:
        return unit.AddPropertyListener(unpack<UInt32>(p, 0), unpack<AudioUnitPropertyListenerProc>(p, 1),
                                        unpack<void*>(p, 2));
    case kAudioUnitRenderSelect: {
        auto* flags = unpack<AudioUnitRenderActionFlags*>(p, 0);
        auto* timeStamp = unpack<const AudioTimeStamp*>(p, 1);
        auto* ioData = unpack<AudioBufferList*>(p, 4);
        if (flags == nullptr || timeStamp == nullptr || ioData == nullptr) {
            return kAudioUnitErr_InvalidParameter;
        }
        return unit.DoRender(*flags, *timeStamp, unpack<UInt32>(p, 2), unpack<UInt32>(p, 3), *ioData);
    }
    default:
        return ComponentBase::ComponentEntryDispatch(const_cast<ComponentParameters*>(&p), &unit);
    }
}

}   // namespace

OSStatus AUBase::ComponentEntryDispatch(ComponentParameters* params, AUBase* This)
{
    if (params == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    // Closing a unit that does not exist succeeds, as there is nothing to release; any other
    // selector needs an object.
    if (This == nullptr) {
        return params->what == kComponentCloseSelect ? OSStatus(noErr)
                                                     : OSStatus(kAudioUnitErr_Uninitialized);
    }
    // Scope and element lookups deep in a call throw, and their code becomes the host's result
    // here. Operations must throw exactly OSStatus to be reported this way.
    try {
        return dispatch(*params, *This);
    } catch (OSStatus error) {
        return error;
    }
}
