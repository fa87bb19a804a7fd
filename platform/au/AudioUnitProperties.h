// Audio Unit property ids, parameter units and flags, and the structures properties carry.
#pragma once

#include "AUComponent.h"
#include "CoreFoundation.h"

// Defines the numbers and plain structures that a host and a unit exchange through the property
// calls. The id decides what the untyped data pointer of a get or set holds, so both sides have to
// agree on each structure's byte layout. Parameter descriptions combine a unit, a value range and
// flag bits. Several structures carry CoreFoundation references, for which ownership matters as
// much as the value. The transport callbacks run the other way, from the unit into the host, which
// gets its hostUserData back as the first argument.
enum : AudioUnitPropertyID
{
    kAudioUnitProperty_ClassInfo = 0,
    kAudioUnitProperty_MakeConnection = 1,
    kAudioUnitProperty_SampleRate = 2,
    kAudioUnitProperty_ParameterList = 3,
    kAudioUnitProperty_ParameterInfo = 4,
    kAudioUnitProperty_StreamFormat = 8,
    kAudioUnitProperty_ElementCount = 11,
    kAudioUnitProperty_Latency = 12,
    kAudioUnitProperty_SupportedNumChannels = 13,
    kAudioUnitProperty_MaximumFramesPerSlice = 14,
    kAudioUnitProperty_GetUIComponentList = 18,
    kAudioUnitProperty_TailTime = 20,
    kAudioUnitProperty_BypassEffect = 21,
    kAudioUnitProperty_SetRenderCallback = 23,
    kAudioUnitProperty_RenderQuality = 26,
    kAudioUnitProperty_HostCallbacks = 27,
    kAudioUnitProperty_CurrentPreset = 28,
    kAudioUnitProperty_CocoaUI = 31,
    kAudioUnitProperty_ParameterStringFromValue = 33,
    kAudioUnitProperty_PresentPreset = 36,
    kAudioUnitProperty_OfflineRender = 37,
    kAudioUnitProperty_DependentParameters = 45,
    kAudioUnitProperty_AUHostIdentifier = 46,
    kMusicDeviceProperty_InstrumentCount = 1000,
};

typedef UInt32 AudioUnitParameterUnit;
enum : AudioUnitParameterUnit
{
    kAudioUnitParameterUnit_Generic = 0,
    kAudioUnitParameterUnit_Indexed = 1,
    kAudioUnitParameterUnit_Boolean = 2,
    kAudioUnitParameterUnit_Percent = 3,
    kAudioUnitParameterUnit_Hertz = 8,
    kAudioUnitParameterUnit_MIDINoteNumber = 11,
    kAudioUnitParameterUnit_Decibels = 13,
    kAudioUnitParameterUnit_Pan = 18,
    kAudioUnitParameterUnit_Milliseconds = 24,
    kAudioUnitParameterUnit_Ratio = 25,
};

typedef UInt32 AudioUnitParameterOptions;
// Independent bits joined with OR: readable and writable together give 0xC0000000. The literals
// are unsigned because bit 31 does not fit a signed 32-bit int.
enum : AudioUnitParameterOptions
{
    kAudioUnitParameterFlag_ValuesHaveStrings = 1u << 21,
    kAudioUnitParameterFlag_IsHighResolution = 1u << 23,
    kAudioUnitParameterFlag_HasCFNameString = 1u << 27,
    kAudioUnitParameterFlag_IsReadable = 1u << 30,
    kAudioUnitParameterFlag_IsWritable = 1u << 31,
};

struct AudioUnitParameterInfo
{
    // Holds at most 51 bytes of text plus the terminating zero.
    char name[52];
    CFStringRef unitName;
    UInt32 clumpID;
    CFStringRef cfNameString;   // owned by the unit unless the host is told otherwise
    AudioUnitParameterUnit unit;
    AudioUnitParameterValue minValue;
    AudioUnitParameterValue maxValue;
    AudioUnitParameterValue defaultValue;
    AudioUnitParameterOptions flags;
};

// One supported pair of input and output channel counts.
struct AUChannelInfo
{
    // Signed because the Audio Unit convention uses negative counts as wildcards: {-1, -1} stands
    // for any count, the same on both sides.
    SInt16 inChannels;
    SInt16 outChannels;
};

// Property 18's element: a component's type, subtype, manufacturer and flags (20 bytes).
struct ComponentDescription
{
    // Five four-byte fields leave no padding, which keeps an array of these at a 20-byte stride.
    OSType componentType;
    OSType componentSubType;
    OSType componentManufacturer;
    UInt32 componentFlags;
    UInt32 componentFlagsMask;
};

struct AudioUnitCocoaViewInfo
{
    CFURLRef mCocoaAUViewBundleLocation;   // the host releases both
    // An array of one is the usual C form of a variable-length tail; sizeof covers exactly one
    // class name.
    CFStringRef mCocoaAUViewClass[1];
};

// Used in both directions by one get call: the host fills in the id and the value pointer, the
// unit fills in the string.
struct AudioUnitParameterStringFromValue
{
    AudioUnitParameterID inParamID;
    const AudioUnitParameterValue* inValue;   // null: the current value
    CFStringRef outString;                    // the host releases it
};

struct AUHostVersionIdentifier
{
    CFStringRef hostName;
    UInt32 hostVersion;
};

struct AUPreset
{
    // Signed because factory presets count up from 0 while user presets have negative numbers.
    SInt32 presetNumber;
    CFStringRef presetName;
};

// The host's transport, asked for from the render thread. Each callback answers noErr when it
// filled its outputs; a null output pointer means "not wanted".
typedef OSStatus (*HostCallback_GetBeatAndTempo)(void* userData, Float64* currentBeat, Float64* currentTempo);
// The numerator is a float and the denominator an integer, so 6/8 arrives as 6.0 and 8.
typedef OSStatus (*HostCallback_GetMusicalTimeLocation)(void* userData, UInt32* deltaSampleOffsetToNextBeat,
                                                        Float32* timeSigNumerator, UInt32* timeSigDenominator,
                                                        Float64* currentMeasureDownBeat);
// The position is in samples but the cycle bounds are in beats, so they cannot be compared
// directly.
typedef OSStatus (*HostCallback_GetTransportState)(void* userData, Boolean* isPlaying,
                                                   Boolean* transportStateChanged,
                                                   Float64* currentSampleInTimeLine, Boolean* isCycling,
                                                   Float64* cycleStartBeat, Float64* cycleEndBeat);
// A host may leave out callbacks it does not support, so each pointer needs its own null check
// before a call.
struct HostCallbackInfo
{
    void* hostUserData;
    HostCallback_GetBeatAndTempo beatAndTempoProc;
    HostCallback_GetMusicalTimeLocation musicalTimeLocationProc;
    HostCallback_GetTransportState transportStateProc;
};

// The class-info dictionary's keys.
#define kAUPresetVersionKey "version"
// Saved state is looked up by these literals, so changing one loses the entry stored under the old
// key.
#define kAUPresetTypeKey "type"
#define kAUPresetSubtypeKey "subtype"
#define kAUPresetManufacturerKey "manufacturer"
#define kAUPresetDataKey "data"
#define kAUPresetNameKey "name"
#define kAUPresetProgramKey "program"
