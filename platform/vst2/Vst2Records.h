// The records host and effect pass by pointer: time info, events, rectangles, pins, parameter
// properties, speaker arrangements, key codes and bank/program chunk info.
#pragma once

#include "Vst2Types.h"

// --- Transport -------------------------------------------------------------------------------

enum VstTimeInfoFlags : VstInt32
{
    // The low bits describe the transport; the Valid bits from 1 << 8 up say which VstTimeInfo
    // fields may be read. Flags of 0x602 mean playing (0x2) with ppqPos (0x200) and tempo (0x400)
    // filled in.
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

// Owned by the host; valid until the next audioMasterGetTime call.
struct VstTimeInfo
{
    // This and sampleRate have no Valid bit of their own.
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    // Musical position in quarter notes; read it only when kVstPpqPosValid is set.
    double ppqPos;
    double tempo;
    // Depends on kVstBarsValid, not on kVstPpqPosValid.
    double barStartPos;
    // Start and end of the cycle share one bit, kVstCyclePosValid.
    double cycleStartPos;
    double cycleEndPos;
    // Both halves of the time signature depend on kVstTimeSigValid.
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    // Offset and frame rate are both covered by kVstSmpteValid.
    VstInt32 smpteOffset;
    VstInt32 smpteFrameRate;
    VstInt32 samplesToNextClock;
    VstInt32 flags;   // VstTimeInfoFlags
};

// --- Events ----------------------------------------------------------------------------------

enum VstEventTypes : VstInt32
{
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// The common view of an event: check type first, then cast to the matching record, such as
// VstMidiEvent for kVstMidiType.
struct VstEvent
{
    VstInt32 type;
    // For a 32-byte record this is 32 - 8 = 24.
    VstInt32 byteSize;   // of the record after these first two fields
    // Offset in samples from the start of the block that is processed next.
    VstInt32 deltaFrames;
    VstInt32 flags;
    char data[16];
};

// The first four fields must match VstEvent, since events are reached through VstEvent pointers.
// The rest fills the 16 bytes of its data: two integers, four MIDI bytes and four single chars.
struct VstMidiEvent
{
    VstInt32 type;   // kVstMidiType
    VstInt32 byteSize;
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 noteLength;
    VstInt32 noteOffset;
    char midiData[4];   // status, data 1, data 2, unused
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// A host-sized list: numEvents pointers follow in place of the two declared ones.
struct VstEvents
{
    // This count bounds the list, not the declared array size. Three events on x86-64 take 16 + 3
    // * 8 = 40 bytes, while sizeof gives 32, so never copy a list by sizeof.
    VstInt32 numEvents;
    VstIntPtr reserved;
    VstEvent* events[2];
};

// --- Editor ----------------------------------------------------------------------------------

struct ERect
{
    // The order is top, left, bottom, right; width is right - left and height is bottom - top.
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

// The dispatcher fills this by position from index, value and opt, so the field order matters
// there as well as to the host.
struct VstKeyCode
{
    VstInt32 character;
    unsigned char virt;       // virtual key, 0 for none
    unsigned char modifier;   // modifier bits
};

// --- Pins, parameters, speakers --------------------------------------------------------------

enum VstPinPropertiesFlags : VstInt32
{
    // Bits combine: an active stereo pin has flags 3.
    kVstPinIsActive = 1,
    kVstPinIsStereo = 1 << 1,
    kVstPinUseSpeaker = 1 << 2,
};

struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 arrangementType;
    char shortLabel[kVstMaxShortLabelLen];
    // Padding that fixes the size: 64 + 4 + 4 + 8 + 48 = 128 bytes. A new field must be taken out
    // of it.
    char future[48];
};

// The effect fills in this host-supplied record. The offsets hold without padding: 12 bytes of
// steps, 64 of label, 20 of integers, 8 of short label, 8 of 16-bit fields, then 24 and 16 make
// 152.
struct VstParameterProperties
{
    float stepFloat;
    float smallStepFloat;
    float largeStepFloat;
    char label[kVstMaxLabelLen];
    VstInt32 flags;
    VstInt32 minInteger;
    VstInt32 maxInteger;
    VstInt32 stepInteger;
    VstInt32 largeStepInteger;
    char shortLabel[kVstMaxShortLabelLen];
    VstInt16 displayIndex;
    VstInt16 category;
    VstInt16 numParametersInCategory;
    VstInt16 reserved;
    char categoryLabel[kVstMaxCategLabelLen];
    char future[16];
};

enum VstSpeakerArrangementType : VstInt32
{
    // Negative types stand outside the numbered channel layouts, so the type must stay signed.
    kSpeakerArrUserDefined = -2,
    kSpeakerArrEmpty = -1,
    kSpeakerArrMono = 0,
    kSpeakerArrStereo = 1,
};

struct VstSpeakerProperties
{
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[kVstMaxNameLen];
    VstInt32 type;
    char future[28];
};

// numChannels speaker records follow in place of the eight declared ones.
struct VstSpeakerArrangement
{
    VstInt32 type;
    // Bounds the speaker records: two channels need 8 + 2 * 112 = 232 bytes, less than sizeof
    // reports.
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

// --- Chunks ----------------------------------------------------------------------------------

struct VstPatchChunkInfo
{
    VstInt32 version;
    VstInt32 pluginUniqueID;
    VstInt32 pluginVersion;
    VstInt32 numElements;
    char future[48];
};

// Travels in the value of effSetProcessPrecision.
enum VstProcessPrecision : VstInt32
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1,
};

#if defined(__x86_64__)
// A failure here means a record no longer matches what hosts read and write; restore the layout
// instead of changing the number.
static_assert(sizeof(VstTimeInfo) == 88);
static_assert(offsetof(VstTimeInfo, ppqPos) == 24);
static_assert(offsetof(VstTimeInfo, tempo) == 32);
static_assert(offsetof(VstTimeInfo, barStartPos) == 40);
static_assert(offsetof(VstTimeInfo, timeSigNumerator) == 64);
static_assert(offsetof(VstTimeInfo, samplesToNextClock) == 80);
static_assert(offsetof(VstTimeInfo, flags) == 84);
static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, deltaFrames) == 8);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
static_assert(offsetof(VstMidiEvent, noteOffVelocity) == 29);
static_assert(sizeof(VstEvents) == 32);
// The 4-byte count is followed by 4 bytes of alignment padding.
static_assert(offsetof(VstEvents, reserved) == 8);
static_assert(offsetof(VstEvents, events) == 16);
static_assert(sizeof(ERect) == 8);
// Six bytes of fields, rounded up to the 4-byte alignment of character.
static_assert(sizeof(VstKeyCode) == 8);
static_assert(offsetof(VstKeyCode, virt) == 4);
static_assert(offsetof(VstKeyCode, modifier) == 5);
static_assert(sizeof(VstPinProperties) == 128);
static_assert(offsetof(VstPinProperties, flags) == 64);
static_assert(offsetof(VstPinProperties, arrangementType) == 68);
static_assert(offsetof(VstPinProperties, shortLabel) == 72);
static_assert(sizeof(VstParameterProperties) == 152);
static_assert(offsetof(VstParameterProperties, label) == 12);
static_assert(offsetof(VstParameterProperties, flags) == 76);
static_assert(offsetof(VstParameterProperties, shortLabel) == 96);
static_assert(offsetof(VstParameterProperties, displayIndex) == 104);
static_assert(offsetof(VstParameterProperties, categoryLabel) == 112);
static_assert(offsetof(VstParameterProperties, future) == 136);
static_assert(sizeof(VstSpeakerProperties) == 112);
static_assert(offsetof(VstSpeakerProperties, name) == 16);
static_assert(offsetof(VstSpeakerProperties, type) == 80);
static_assert(sizeof(VstSpeakerArrangement) == 8 + 8 * 112);
static_assert(sizeof(VstPatchChunkInfo) == 64);
#endif
