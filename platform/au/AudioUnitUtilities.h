// Parameter and event notification between Audio Units and the listeners a host registers.
#pragma once

#include "AUComponent.h"

typedef UInt32 AudioUnitEventType;
enum : AudioUnitEventType
{
    kAudioUnitEvent_ParameterValueChange = 0,
    kAudioUnitEvent_BeginParameterChangeGesture = 1,
    kAudioUnitEvent_EndParameterChangeGesture = 2,
    kAudioUnitEvent_PropertyChange = 3,
};

struct AudioUnitParameter
{
    AudioUnit mAudioUnit;
    AudioUnitParameterID mParameterID;
    AudioUnitScope mScope;
    AudioUnitElement mElement;
};

struct AudioUnitProperty
{
    AudioUnit mAudioUnit;
    AudioUnitPropertyID mPropertyID;
    AudioUnitScope mScope;
    AudioUnitElement mElement;
};

struct AudioUnitEvent
{
    AudioUnitEventType mEventType;
    union
    {
        AudioUnitParameter mParameter;
        AudioUnitProperty mProperty;
    } mArgument;
};

struct OpaqueAUListener;
typedef OpaqueAUListener* AUEventListenerRef;
typedef OpaqueAUListener* AUParameterListenerRef;

typedef void (*AUEventListenerProc)(void* userData, void* object, const AudioUnitEvent* event);
typedef void (*AUParameterListenerProc)(void* userData, void* object, const AudioUnitParameter* parameter,
                                        AudioUnitParameterValue value);

// Our listeners are called at once, on the notifying thread, in the order they were created;
// a listener is never called for a notification it sent itself. Creation and disposal take a
// lock that notification also takes (briefly), so they are safe from any thread. The list
// belongs to the library that links this layer: a host hears the units linked into its own
// program, not those inside a product library it loads (each has its own copy).
OSStatus AUEventListenerCreate(AUEventListenerProc proc, void* userData, AUEventListenerRef* out);
OSStatus AUListenerCreate(AUParameterListenerProc proc, void* userData, AUParameterListenerRef* out);
OSStatus AUListenerDispose(OpaqueAUListener* listener);

OSStatus AUEventListenerNotify(AUEventListenerRef sendingListener, void* sendingObject,
                               const AudioUnitEvent* event);
// Parameter listeners receive the value the unit answers for the parameter now.
OSStatus AUParameterListenerNotify(AUParameterListenerRef sendingListener, void* sendingObject,
                                   const AudioUnitParameter* parameter);
