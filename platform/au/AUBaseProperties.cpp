// The standard properties the base answers, and the virtual fallbacks for the rest.
#include "AUBase.h"

#include <cstring>

// Answers the host's property queries, reads and writes, keeping the standard ids in the base and
// passing the rest to virtual operations. standardPropertyInfo is the single source of size and
// writability for the standard ids, and DispatchGetProperty runs through it before each read, so
// scope and element errors surface before data is written. DispatchSetProperty does not consult it
// and makes its own checks of scope, size and writability. Accepted values end up in the elements,
// in mMaxFramesPerSlice or in mHostCallbacks, or go to a virtual operation that a subclass may
// override.
OSStatus AUBase::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement,
                                 UInt32& outDataSize, Boolean& outWritable)
{
    if (id == kAudioUnitProperty_GetUIComponentList) {
        const int count = GetNumCustomUIComponents();
        // A unit without editors reports the property as missing rather than as an empty list.
        // With two editors the size is two ComponentDescription records.
        if (count <= 0) {
            return kAudioUnitErr_InvalidProperty;
        }
        outDataSize = UInt32(count) * sizeof(ComponentDescription);
        outWritable = false;
        return noErr;
    }
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::GetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, void*)
{
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::SetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, const void*, UInt32)
{
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::standardPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                      UInt32& outDataSize, Boolean& outWritable, bool& known)
{
    // Set before the switch so that an error from a listed id is final. If only success counted as
    // known, a wrong scope would be passed on to the subclass's GetPropertyInfo as though the id
    // were unfamiliar.
    known = true;
    const bool isIO = scope == kAudioUnitScope_Input || scope == kAudioUnitScope_Output;
    switch (id) {
    case kAudioUnitProperty_ClassInfo:
        outDataSize = sizeof(CFPropertyListRef);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_MakeConnection:
    case kAudioUnitProperty_SetRenderCallback:
        if (scope != kAudioUnitScope_Input) {
            return kAudioUnitErr_InvalidScope;
        }
        // The result is dropped because the call is made only to check the element number.
        GetScope(scope).SafeGetElement(element);
        outDataSize = id == kAudioUnitProperty_MakeConnection ? sizeof(AudioUnitConnection)
                                                              : sizeof(AURenderCallbackStruct);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_SampleRate:
    case kAudioUnitProperty_StreamFormat:
        if (!isIO) {
            return kAudioUnitErr_InvalidScope;
        }
        // Called for its exception: a missing element throws here, before a size is reported for
        // it.
        GetStreamFormat(scope, element);
        outDataSize =
            id == kAudioUnitProperty_SampleRate ? sizeof(Float64) : sizeof(AudioStreamBasicDescription);
        outWritable = StreamFormatWritable(scope, element);
        return noErr;
    case kAudioUnitProperty_ParameterList: {
        // With a null list GetParameterList only counts. Three parameters give 3 * 4 = 12 bytes,
        // which DispatchGetProperty later divides back into a count of 3.
        UInt32 count = 0;
        const OSStatus result = GetParameterList(scope, nullptr, count);
        outDataSize = count * sizeof(AudioUnitParameterID);
        outWritable = false;
        return result;
    }
    // The size is the same for every parameter, so the id is not checked here; GetParameterInfo
    // rejects unknown ones when the property is read.
    case kAudioUnitProperty_ParameterInfo:
        outDataSize = sizeof(AudioUnitParameterInfo);
        outWritable = false;
        return noErr;
    case kAudioUnitProperty_ElementCount:
        // Makes an unknown scope throw before BusCountWritable is asked about it.
        GetScope(scope);
        outDataSize = sizeof(UInt32);
        outWritable = BusCountWritable(scope);
        return noErr;
    case kAudioUnitProperty_Latency:
    case kAudioUnitProperty_TailTime:
        if (scope != kAudioUnitScope_Global) {
            return kAudioUnitErr_InvalidScope;
        }
        // A unit that does not support a tail lacks the property altogether, which differs from
        // reporting a tail of 0.0 seconds.
        if (id == kAudioUnitProperty_TailTime && !SupportsTail()) {
            return kAudioUnitErr_InvalidProperty;
        }
        outDataSize = sizeof(Float64);
        outWritable = false;
        return noErr;
    case kAudioUnitProperty_SupportedNumChannels: {
        const UInt32 count = SupportedNumChannels(nullptr);
        // Zero means any channel counts will do, and the host learns that from the property being
        // absent.
        if (count == 0) {
            return kAudioUnitErr_InvalidProperty;
        }
        outDataSize = count * sizeof(AUChannelInfo);
        outWritable = false;
        return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
        outDataSize = sizeof(UInt32);
        outWritable = true;
        return noErr;
    case kAudioUnitProperty_HostCallbacks:
        outDataSize = sizeof(HostCallbackInfo);
        outWritable = true;
        return noErr;
    default:
        known = false;
        return kAudioUnitErr_InvalidProperty;
    }
}

OSStatus AUBase::DispatchGetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope,
                                         AudioUnitElement element, UInt32& outDataSize, Boolean& outWritable)
{
    bool known = false;
    const OSStatus result = standardPropertyInfo(id, scope, element, outDataSize, outWritable, known);
    // The sizes written by standardPropertyInfo count only for known ids; otherwise the subclass
    // fills the same two outputs.
    return known ? result : GetPropertyInfo(id, scope, element, outDataSize, outWritable);
}

OSStatus AUBase::DispatchGetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                     void* outData, UInt32& ioDataSize)
{
    UInt32 size = 0;
    Boolean writable = false;
    // Asking for the size first also validates scope and element, so the cases below can rely on
    // both.
    OSStatus result = DispatchGetPropertyInfo(id, scope, element, size, writable);
    if (result != noErr) {
        return result;
    }
    // A short buffer is refused outright, never partly filled, and ioDataSize then keeps the
    // caller's value. A larger buffer is accepted, and the size is lowered to what the property
    // takes.
    if (outData == nullptr || ioDataSize < size) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    ioDataSize = size;
    switch (id) {
    case kAudioUnitProperty_ClassInfo:
        return SaveState(static_cast<CFPropertyListRef*>(outData));
    case kAudioUnitProperty_SampleRate:
        *static_cast<Float64*>(outData) = GetStreamFormat(scope, element).mSampleRate;
        return noErr;
    case kAudioUnitProperty_StreamFormat:
        *static_cast<AudioStreamBasicDescription*>(outData) = GetStreamFormat(scope, element);
        return noErr;
    case kAudioUnitProperty_ParameterList: {
        // On input this is the room in the list, derived from the size just computed and not from
        // the caller's possibly larger buffer.
        UInt32 count = size / sizeof(AudioUnitParameterID);
        return GetParameterList(scope, static_cast<AudioUnitParameterID*>(outData), count);
    }
    case kAudioUnitProperty_ParameterInfo: {
        auto* info = static_cast<AudioUnitParameterInfo*>(outData);
        // Cleared first, so a subclass fills in only the fields it uses and the host reads zeros
        // in the others.
        std::memset(info, 0, sizeof *info);
        // For this property the element argument carries the parameter id, not a bus number.
        return GetParameterInfo(scope, element, *info);
    }
    case kAudioUnitProperty_ElementCount:
        *static_cast<UInt32*>(outData) = GetScope(scope).GetNumberOfElements();
        return noErr;
    case kAudioUnitProperty_Latency:
        *static_cast<Float64*>(outData) = GetLatency();
        return noErr;
    case kAudioUnitProperty_TailTime:
        *static_cast<Float64*>(outData) = GetTailTime();
        return noErr;
    case kAudioUnitProperty_SupportedNumChannels: {
        const AUChannelInfo* info = nullptr;
        // This second call fetches the table itself. An override must return the same count as for
        // the null query, since the buffer was checked against that one.
        const UInt32 count = SupportedNumChannels(&info);
        std::memcpy(outData, info, count * sizeof(AUChannelInfo));
        return noErr;
    }
    case kAudioUnitProperty_MaximumFramesPerSlice:
        *static_cast<UInt32*>(outData) = mMaxFramesPerSlice;
        return noErr;
    case kAudioUnitProperty_GetUIComponentList:
        // Covers a subclass whose own GetPropertyInfo accepts this id although it offers no
        // editors.
        if (GetNumCustomUIComponents() <= 0) {
            return kAudioUnitErr_InvalidProperty;
        }
        GetUIComponentDescs(static_cast<ComponentDescription*>(outData));
        return noErr;
    case kAudioUnitProperty_HostCallbacks:
        std::memcpy(outData, &mHostCallbacks, sizeof mHostCallbacks);
        return noErr;
    case kAudioUnitProperty_MakeConnection:
    case kAudioUnitProperty_SetRenderCallback:
        return kAudioUnitErr_InvalidProperty;   // write-only
    default:
        // The buffer has been checked only against the size GetPropertyInfo gave, so a subclass
        // must not write more than it reported there.
        return GetProperty(id, scope, element, outData);
    }
}

OSStatus AUBase::DispatchSetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                     const void* inData, UInt32 inDataSize)
{
    if (inData == nullptr) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    // Oversized input is accepted, and the cases that use this test read only the bytes they need.
    auto needs = [inDataSize](size_t bytes) { return inDataSize >= bytes; };
    switch (id) {
    case kAudioUnitProperty_ClassInfo:
        if (!needs(sizeof(CFPropertyListRef))) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        return RestoreState(*static_cast<const CFPropertyListRef*>(inData));
    case kAudioUnitProperty_MakeConnection: {
        if (scope != kAudioUnitScope_Input) {
            return kAudioUnitErr_InvalidScope;
        }
        if (!needs(sizeof(AudioUnitConnection))) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        AudioUnitConnection connection = *static_cast<const AudioUnitConnection*>(inData);
        // The element addressed by the call overrides the number inside the struct: data naming
        // input 0, sent to element 2, connects input 2.
        connection.destInputNumber = element;
        return SetConnection(connection);
    }
    case kAudioUnitProperty_SetRenderCallback: {
        if (scope != kAudioUnitScope_Input) {
            return kAudioUnitErr_InvalidScope;
        }
        if (!needs(sizeof(AURenderCallbackStruct))) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        // Input throws for a missing element, so listeners hear nothing about a callback that was
        // not stored.
        Input(element)->SetRenderCallback(*static_cast<const AURenderCallbackStruct*>(inData));
        PropertyChanged(id, scope, element);
        return noErr;
    }
    case kAudioUnitProperty_SampleRate:
    case kAudioUnitProperty_StreamFormat: {
        if (scope != kAudioUnitScope_Input && scope != kAudioUnitScope_Output) {
            return kAudioUnitErr_InvalidScope;
        }
        // A copy, because GetStreamFormat returns a reference to the element's own format, which
        // ChangeStreamFormat goes on to replace while an override may still need the old one.
        const CAStreamBasicDescription previous = GetStreamFormat(scope, element);
        CAStreamBasicDescription next = previous;
        if (id == kAudioUnitProperty_SampleRate) {
            if (!needs(sizeof(Float64))) {
                return kAudioUnitErr_InvalidPropertyValue;
            }
            // Only the rate differs from the current format: a stereo bus at 44100 set to 48000
            // stays stereo with the same sample layout.
            next.mSampleRate = *static_cast<const Float64*>(inData);
        } else {
            if (!needs(sizeof(AudioStreamBasicDescription))) {
                return kAudioUnitErr_InvalidPropertyValue;
            }
            next = *static_cast<const AudioStreamBasicDescription*>(inData);
        }
        // Tested before equality, so a read-only bus refuses even the format it already has.
        if (!StreamFormatWritable(scope, element)) {
            return kAudioUnitErr_PropertyNotWritable;
        }
        if (!next.IsValid()) {
            return kAudioUnitErr_FormatNotSupported;
        }
        // Setting the current format again succeeds without reaching ChangeStreamFormat, which
        // spares a subclass needless rebuilding.
        if (next == previous) {
            return noErr;
        }
        return ChangeStreamFormat(scope, element, previous, next);
    }
    case kAudioUnitProperty_ElementCount:
        if (!BusCountWritable(scope)) {
            return kAudioUnitErr_PropertyNotWritable;
        }
        if (!needs(sizeof(UInt32))) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        GetScope(scope).SetNumberOfElements(*static_cast<const UInt32*>(inData));
        // The count belongs to the whole scope, so element 0 is reported whatever element the host
        // passed.
        PropertyChanged(id, scope, 0);
        return noErr;
    case kAudioUnitProperty_MaximumFramesPerSlice: {
        if (!needs(sizeof(UInt32))) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        const UInt32 frames = *static_cast<const UInt32*>(inData);
        if (frames == 0) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
        // Listeners are told inside SetMaxFramesPerSlice; a second notice here would reach them
        // twice.
        SetMaxFramesPerSlice(frames);
        return noErr;
    }
    case kAudioUnitProperty_HostCallbacks: {
        // The struct may arrive shorter than the one known here. Bytes not supplied stay null, so
        // the CallHost operations see those callbacks as absent; 16 bytes on a 64-bit system fill
        // just the first two pointers.
        HostCallbackInfo callbacks = {nullptr, nullptr, nullptr, nullptr};
        std::memcpy(&callbacks, inData, inDataSize < sizeof callbacks ? inDataSize : sizeof callbacks);
        // Replaces the whole set, so callbacks from an earlier call do not survive when the new
        // data omits them.
        mHostCallbacks = callbacks;
        PropertyChanged(id, scope, element);
        return noErr;
    }
    // Standard ids without a case above, such as latency or the parameter list, also arrive here,
    // and the base SetProperty answers them as invalid.
    default:
        return SetProperty(id, scope, element, inData, inDataSize);
    }
}
