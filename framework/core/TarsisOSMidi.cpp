// TarsisOS::processMidiEventList: decoding raw MIDI bytes into typed events.
#include "TarsisOS.h"

#include <utility>

namespace Tarsis {

namespace {

void applyVelocityZeroRule(TarsisMidiEvent& event)
{
    // A note on with velocity 0 is a note off by convention.
    if (event.velocity == 0.0f) {
        event.type = kMidiEventNoteOff;
        event.status = 0x80;
    }
}

void applyChannelModeRule(TarsisMidiEvent& event, int controller)
{
    if (controller == 123) {
        event.type = kMidiEventAllNotesOff;
    } else if (controller == 120) {
        event.type = kMidiEventAllSoundOff;
    }
}

// Moves an all-notes-off event in front of every earlier event with the same delta; those keep
// their order behind it.
void moveAllNotesOffForward(std::vector<TarsisMidiEvent>& events, size_t index)
{
    for (size_t j = 0; j < index; ++j) {
        if (events[j].deltaFrames == events[index].deltaFrames) {
            std::swap(events[j], events[index]);
        }
    }
}

void decode(std::vector<TarsisMidiEvent>& events, size_t index)
{
    TarsisMidiEvent& event = events[index];
    event.channel = static_cast<uint8_t>(event.status & 0x0F);
    const int d1 = event.data1 & 0x7F;
    const int d2 = event.data2 & 0x7F;
    switch (event.status & 0xF0) {
    case 0x90:
        event.note = d1;
        event.type = kMidiEventNoteOn;
        event.velocity = static_cast<float>(d2) / 127.0f;
        applyVelocityZeroRule(event);
        return;
    case 0x80:
        event.note = d1;
        event.type = kMidiEventNoteOff;
        event.velocity = static_cast<float>(d2) / 127.0f;
        return;
    case 0xE0: {
        event.type = kMidiEventPitchBend;
        int bend = d1 + 128 * d2 - 8192;
        if (bend > -2 && bend < 2) {
            bend = 0;
        }
        // 8152 for the upper side: full deflection gives slightly more than 1, as it always has.
        event.value = bend > 0 ? static_cast<float>(bend) / 8152.0f : static_cast<float>(bend) / 8192.0f;
        return;
    }
    case 0xB0:
        event.controller = d1;
        event.type = kMidiEventController;
        event.value = static_cast<float>(d2) / 127.0f;
        applyChannelModeRule(event, d1);
        break;
    default:
        // Already typed by the adapter: only the same follow-up rules apply.
        if (event.type == kMidiEventNoteOn) {
            applyVelocityZeroRule(event);
        } else if (event.type == kMidiEventController) {
            applyChannelModeRule(event, d1);
        }
        break;
    }
    if (event.type == kMidiEventAllNotesOff && index > 0) {
        moveAllNotesOffForward(events, index);
    }
}

}   // namespace

void TarsisOS::processMidiEventList(std::vector<TarsisMidiEvent>& events)
{
    for (size_t i = 0; i < events.size(); ++i) {
        decode(events, i);
    }
    for (TarsisMidiEvent& event : events) {
        processMidiEvent(&event);
    }
}

}   // namespace Tarsis
