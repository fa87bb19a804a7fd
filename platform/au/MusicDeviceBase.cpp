// Music-device calls.
#include "MusicDeviceBase.h"

#include "ComponentCallBlock.h"

using AUCallBlock::unpack;

// AUBase is built before AUMIDIBase, following the order of the bases in the class, so the AUBase
// part already exists when this is handed over.
MusicDeviceBase::MusicDeviceBase(ComponentInstance instance, UInt32 numInputs, UInt32 numOutputs,
                                 UInt32 numGroups, UInt32 numParts)
    : AUBase(instance, numInputs, numOutputs, numGroups), AUMIDIBase(this), mParts(numParts)
{}

OSStatus MusicDeviceBase::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope,
                                          AudioUnitElement element, UInt32& outDataSize, Boolean& outWritable)
{
    // Only the global scope is answered here; the same property in another scope goes on to the
    // base class.
    if (id == kMusicDeviceProperty_InstrumentCount && scope == kAudioUnitScope_Global) {
        outDataSize = sizeof(UInt32);
        outWritable = false;
        return noErr;
    }
    return AUBase::GetPropertyInfo(id, scope, element, outDataSize, outWritable);
}

OSStatus MusicDeviceBase::GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                      void* outData)
{
    // Must accept the same property and scope as GetPropertyInfo, which announces the size:
    // outData needs room for one UInt32.
    if (id == kMusicDeviceProperty_InstrumentCount && scope == kAudioUnitScope_Global) {
        *static_cast<UInt32*>(outData) = 0;
        return noErr;
    }
    return AUBase::GetProperty(id, scope, element, outData);
}

OSStatus MusicDeviceBase::ComponentEntryDispatch(ComponentParameters* params, MusicDeviceBase* This)
{
    // The cases below read params and call through This, so a call lacking either is left to the
    // base class.
    if (params == nullptr || This == nullptr) {
        return AUBase::ComponentEntryDispatch(params, This);
    }
    // Handlers may report failure by throwing an OSStatus, which becomes the call's result. Other
    // exception types pass through, and the base call above lies outside this try.
    try {
        switch (params->what) {
        case kMusicDeviceMIDIEventSelect:
            return This->MIDIEvent(unpack<UInt32>(*params, 0), unpack<UInt32>(*params, 1),
                                   unpack<UInt32>(*params, 2), unpack<UInt32>(*params, 3));
        // Slot numbers follow the argument order of StartNote, so whoever packs the block must
        // keep it: the frame offset is slot 3 here, but slot 2 for StopNote.
        case kMusicDeviceStartNoteSelect:
            return This->StartNote(unpack<UInt32>(*params, 0), unpack<UInt32>(*params, 1),
                                   unpack<NoteInstanceID*>(*params, 2), unpack<UInt32>(*params, 3),
                                   unpack<const MusicDeviceNoteParams*>(*params, 4));
        case kMusicDeviceStopNoteSelect:
            return This->StopNote(unpack<UInt32>(*params, 0), unpack<UInt32>(*params, 1),
                                  unpack<UInt32>(*params, 2));
        // Close, version, can-do and the general unit calls take this path, still inside the try.
        default:
            return AUBase::ComponentEntryDispatch(params, This);
        }
    } catch (OSStatus error) {
        return error;
    }
}
