// An Audio Unit that takes MIDI (a music device): the base class plus MIDI and note calls.
#pragma once

#include "AUBase.h"
#include "AUMIDIBase.h"

typedef UInt32 MusicDeviceInstrumentID;
typedef UInt32 MusicDeviceGroupID;
typedef UInt32 NoteInstanceID;
struct MusicDeviceNoteParams;

class MusicDeviceBase : public AUBase, public AUMIDIBase
{
public:
    MusicDeviceBase(ComponentInstance instance, UInt32 numInputs, UInt32 numOutputs, UInt32 numGroups = 0,
                    UInt32 numParts = 0);

    virtual OSStatus StartNote(MusicDeviceInstrumentID instrument, MusicDeviceGroupID group,
                               NoteInstanceID* outNoteInstanceID, UInt32 offsetSampleFrame,
                               const MusicDeviceNoteParams* params) = 0;
    virtual OSStatus StopNote(MusicDeviceGroupID group, NoteInstanceID noteInstanceID,
                              UInt32 offsetSampleFrame) = 0;

    // The instrument count (1000): 0 here.
    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             UInt32& outDataSize, Boolean& outWritable) override;
    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         void* outData) override;

    // The MIDI and note selectors, then everything the base class routes.
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, MusicDeviceBase* This);

private:
    UInt32 mParts;
};
