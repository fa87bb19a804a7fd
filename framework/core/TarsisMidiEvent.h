// One MIDI message between a host adapter and the instance.
#pragma once

#include <cstdint>

namespace Tarsis {

enum TarsisMidiEventType : int32_t
{
    kMidiEventUndecoded = 0,
    kMidiEventNoteOff = 128,
    kMidiEventNoteOn = 144,
    kMidiEventController = 176,
    kMidiEventPitchBend = 224,
    kMidiEventAllNotesOff = 65281,
    kMidiEventAllSoundOff = 65282,
};

struct TarsisMidiEvent
{
    int32_t deltaFrames = 0;   // sample offset in the block
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
    uint8_t data3 = 0;
    int32_t note = 0;
    int32_t type = kMidiEventUndecoded;
    float velocity = 0.0f;   // 0..1
    float value = 0.0f;      // controller value 0..1 or pitch-bend value
    int32_t controller = 0;
    uint8_t channel = 0;   // 0..15
};

}   // namespace Tarsis
