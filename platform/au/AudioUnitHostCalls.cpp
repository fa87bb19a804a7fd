// The host side of the Audio Unit calls: each builds a call block for the instance's entry.
#include "AUComponent.h"
#include "ComponentCallBlock.h"

#include <new>

namespace {

// Turns typed host calls into component call blocks. The template packs a selector and its
// arguments through AUCallBlock::make, then enters the instance's entry with the storage kept in
// its record. The wrappers only pick the selector and the argument order, which has to agree with
// what the entry reads from the slots. A null unit or entry is refused before a block is built.
// Opening creates the record and disposing frees it, so a handle may be used only between those
// two calls.
template <typename... Args> OSStatus call(AudioUnit unit, ComponentSelector what, Args... args)
{
    if (unit == nullptr || unit->entry == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    ComponentParameters block = AUCallBlock::make(what, args...);
    return unit->entry(&block, unit->storage);
}

}   // namespace

OSStatus AudioComponentInstanceNew(ComponentEntryProc entry, AudioComponentInstance* out)
{
    if (entry == nullptr || out == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    // The nothrow form turns exhausted memory into an error code, as callers of this C-style
    // interface expect, instead of an exception.
    auto* instance = new (std::nothrow) ComponentInstanceRecord{entry, nullptr};
    if (instance == nullptr) {
        return memFullErr;
    }
    // The instance is also passed as an argument, because storage is still null here and the entry
    // needs the record to attach its own.
    const OSStatus result = call(instance, kComponentOpenSelect, instance);
    if (result != noErr) {
        // No close selector is sent after a failed open, so the entry has to release what it made
        // before it answers with an error.
        delete instance;
        return result;
    }
    *out = instance;
    return noErr;
}

OSStatus AudioComponentInstanceDispose(AudioComponentInstance instance)
{
    if (instance == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    // The record must outlive this call, which reads its entry and storage. It is freed whatever
    // the answer, so the handle is gone even when an error is returned.
    const OSStatus result = call(instance, kComponentCloseSelect);
    delete instance;
    return result;
}

OSStatus AudioUnitInitialize(AudioUnit unit)
{
    return call(unit, kAudioUnitInitializeSelect);
}

OSStatus AudioUnitUninitialize(AudioUnit unit)
{
    return call(unit, kAudioUnitUninitializeSelect);
}

OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize, Boolean* outWritable)
{
    return call(unit, kAudioUnitGetPropertyInfoSelect, id, scope, element, outDataSize, outWritable);
}

OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, void* outData, UInt32* ioDataSize)
{
    return call(unit, kAudioUnitGetPropertySelect, id, scope, element, outData, ioDataSize);
}

OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                              AudioUnitElement element, const void* data, UInt32 dataSize)
{
    return call(unit, kAudioUnitSetPropertySelect, id, scope, element, data, dataSize);
}

OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id,
                                      AudioUnitPropertyListenerProc proc, void* userData)
{
    // Carries no scope or element; the listener is told both when it is called.
    return call(unit, kAudioUnitAddPropertyListenerSelect, id, proc, userData);
}

OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue* outValue)
{
    return call(unit, kAudioUnitGetParameterSelect, id, scope, element, outValue);
}

OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope,
                               AudioUnitElement element, AudioUnitParameterValue value, UInt32 bufferOffset)
{
    // The value fills its slot as a bit pattern: 1.0f travels as 0x3F800000, not as the integer 1.
    return call(unit, kAudioUnitSetParameterSelect, id, scope, element, value, bufferOffset);
}

OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element)
{
    return call(unit, kAudioUnitResetSelect, scope, element);
}

OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioFlags, const AudioTimeStamp* timeStamp,
                         UInt32 outputBusNumber, UInt32 frameCount, AudioBufferList* ioData)
{
    // Flags and buffer list go by pointer, so the caller sees what the entry changes in them.
    return call(unit, kAudioUnitRenderSelect, ioFlags, timeStamp, outputBusNumber, frameCount, ioData);
}

OSStatus MusicDeviceMIDIEvent(AudioUnit unit, UInt32 status, UInt32 data1, UInt32 data2,
                              UInt32 offsetSampleFrame)
{
    return call(unit, kMusicDeviceMIDIEventSelect, status, data1, data2, offsetSampleFrame);
}

OSStatus MusicDeviceStartNote(AudioUnit unit, UInt32 instrument, UInt32 groupID, UInt32* outNoteInstanceID,
                              UInt32 offsetSampleFrame, const void* params)
{
    return call(unit, kMusicDeviceStartNoteSelect, instrument, groupID, outNoteInstanceID, offsetSampleFrame,
                params);
}

OSStatus MusicDeviceStopNote(AudioUnit unit, UInt32 groupID, UInt32 noteInstanceID, UInt32 offsetSampleFrame)
{
    return call(unit, kMusicDeviceStopNoteSelect, groupID, noteInstanceID, offsetSampleFrame);
}
