// MIDI message splitting.
#include "AUMIDIBase.h"

// Splits a status word, so 0x93 becomes status 0x90 on channel 3; the default handler accepts and
// ignores it.
OSStatus AUMIDIBase::MIDIEvent(UInt32 status, UInt32 data1, UInt32 data2, UInt32 offsetSampleFrame)
{
    return HandleMidiEvent(UInt8(status & 0xF0), UInt8(status & 0x0F), UInt8(data1), UInt8(data2),
                           offsetSampleFrame);
}

OSStatus AUMIDIBase::HandleMidiEvent(UInt8, UInt8, UInt8, UInt8, UInt32)
{
    return noErr;
}
