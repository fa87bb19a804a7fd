// MIDI input of an Audio Unit: splits a MIDI message into status and channel.
#pragma once

#include "AUComponent.h"

class AUBase;

// Called on whichever thread the host delivers MIDI on.
class AUMIDIBase
{
public:
    explicit AUMIDIBase(AUBase* audioUnit) : mAudioUnit(audioUnit) {}
    virtual ~AUMIDIBase() = default;

    // status with the channel in its low four bits; the parts go to HandleMidiEvent.
    OSStatus MIDIEvent(UInt32 status, UInt32 data1, UInt32 data2, UInt32 offsetSampleFrame);
    virtual OSStatus HandleMidiEvent(UInt8 status, UInt8 channel, UInt8 data1, UInt8 data2,
                                     UInt32 offsetSampleFrame);

protected:
    AUBase* mAudioUnit;
};
