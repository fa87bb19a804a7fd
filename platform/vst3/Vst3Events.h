// The VST 3 event record (notes, MIDI data and the rest) and IEventList.
#pragma once

#include "Vst3Types.h"

namespace Steinberg::Vst {

using TQuarterNotes = double;

// Plain records that carry one event between host and plug-in. Event starts with a common header
// of bus, sample offset, musical position and flags, and its type field tells which member of the
// union that follows is in use. A reader therefore checks type before touching the payload, and a
// writer sets both together. IEventList hands the records over by reference, so both sides must
// agree on every offset, which the assertions pin for the main records.
struct NoteOnEvent
{
    int16 channel;
    int16 pitch;
    float tuning;
    float velocity;
    int32 length;
    int32 noteId;
};
static_assert(sizeof(NoteOnEvent) == 20);

// Same fields as the note-on record except length, but in another order: velocity comes before
// noteId and tuning is last, so the two cannot be copied onto each other as raw memory.
struct NoteOffEvent
{
    int16 channel;
    int16 pitch;
    float velocity;
    int32 noteId;
    float tuning;
};
static_assert(sizeof(NoteOffEvent) == 16);

struct DataEvent
{
    enum DataTypes : uint32
    {
        kMidiSysEx = 0,
    };
    uint32 size;
    uint32 type;
    // Only the pointer travels in the record; copying an Event does not copy the size bytes behind
    // it.
    const uint8* bytes;
};
static_assert(sizeof(DataEvent) == 16);

struct PolyPressureEvent
{
    int16 channel;
    int16 pitch;
    float pressure;
    int32 noteId;
};

struct NoteExpressionValueEvent
{
    uint32 typeId;
    int32 noteId;
    double value;
};

struct NoteExpressionTextEvent
{
    uint32 typeId;
    int32 noteId;
    uint32 textLen;
    const TChar* text;
};
// 4 + 4 + 4 bytes, 4 of padding and an 8-byte pointer give 24, the largest payload, which sets the
// size of the union in Event.
static_assert(sizeof(NoteExpressionTextEvent) == 24);

struct ChordEvent
{
    int16 root;
    int16 bassNote;
    int16 mask;
    uint16 textLen;
    const TChar* text;
};

struct ScaleEvent
{
    int16 root;
    int16 mask;
    uint16 textLen;
    const TChar* text;
};

struct LegacyMIDICCOutEvent
{
    uint8 controlNumber;
    int8 channel;
    int8 value;
    int8 value2;
};

struct Event
{
    enum EventFlags : uint16
    {
        kIsLive = 1 << 0,
        kUserReserved1 = 1 << 14,
        kUserReserved2 = 1 << 15,
    };
    enum EventTypes : uint16
    {
        kNoteOnEvent = 0,
        kNoteOffEvent = 1,
        kDataEvent = 2,
        kPolyPressureEvent = 3,
        kNoteExpressionValueEvent = 4,
        kNoteExpressionTextEvent = 5,
        kChordEvent = 6,
        kScaleEvent = 7,
        // The highest uint16 value, far from the consecutive numbers above, so a table indexed by
        // type needs a separate case for it.
        kLegacyMIDICCOutEvent = 65535,
    };
    int32 busIndex;
    int32 sampleOffset;
    TQuarterNotes ppqPosition;
    uint16 flags;
    uint16 type;
    union
    {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        DataEvent data;
        PolyPressureEvent polyPressure;
        NoteExpressionValueEvent noteExpressionValue;
        NoteExpressionTextEvent noteExpressionText;
        ChordEvent chord;
        ScaleEvent scale;
        LegacyMIDICCOutEvent midiCCOut;
    };
};
// 24 header bytes, including 4 of padding after type, plus the 24-byte union.
static_assert(sizeof(Event) == 48);
static_assert(offsetof(Event, sampleOffset) == 4 && offsetof(Event, ppqPosition) == 8);
static_assert(offsetof(Event, flags) == 16 && offsetof(Event, type) == 18 && offsetof(Event, noteOn) == 24);

// Audio thread, inside process.
class IEventList : public FUnknown
{
public:
    virtual int32 PLUGIN_API getEventCount() = 0;
    virtual tresult PLUGIN_API getEvent(int32 index, Event& e) = 0;
    virtual tresult PLUGIN_API addEvent(Event& e) = 0;

    TARSIS_VST3_IID(IEventList, 0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
};

}   // namespace Steinberg::Vst
