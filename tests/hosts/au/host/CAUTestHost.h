// Our Audio Unit test host: opens a unit through its component entry and drives it the way an
// Audio Unit host does (properties, parameters, input callbacks, transport, renders, listeners).
#pragma once

#include "AudioUnitProperties.h"
#include "AudioUnitUtilities.h"

#include <cstdint>
#include <string>
#include <vector>

namespace AUTestHost {

// The host's transport as its callbacks answer it; a callback that is not offered is not
// installed.
struct HostTransport
{
    bool offersBeatAndTempo = false;
    double beat = 0.0;
    double tempo = 120.0;
    bool offersMusicalTime = false;
    float numerator = 4.0f;
    uint32_t denominator = 4;
    bool offersTransport = false;
    bool playing = false;
    bool changed = false;
    bool cycling = false;
    double sampleInTimeLine = 0.0;
};

struct PropertyNotice
{
    AudioUnitPropertyID id;
    AudioUnitScope scope;
    AudioUnitElement element;
};

struct ParameterNotice
{
    AudioUnitParameterID id;
    AudioUnitParameterValue value;
};

class CAUTestHost
{
public:
    explicit CAUTestHost(ComponentEntryProc entry);
    ~CAUTestHost();   // closes the unit and drops the listeners
    CAUTestHost(const CAUTestHost&) = delete;
    CAUTestHost& operator=(const CAUTestHost&) = delete;

    OSStatus open();   // also registers the property listeners
    void close();
    // Runs the main run loop for about milliseconds, as a host's main thread does between calls:
    // the unit's timers fire.
    void runMainLoop(int milliseconds);
    AudioUnit unit() const { return mUnit; }

    // Feeds an input element from a signal (one vector per channel, read at the render's sample
    // time); failing makes that element's callback answer an error.
    void setInput(AudioUnitElement element, std::vector<std::vector<float>> channels);
    void failInput(AudioUnitElement element);
    void installTransport();   // property 27 with the callbacks mTransport offers
    HostTransport mTransport;

    // Renders frames at the next sample time into channels buffers the host owns (or, with
    // hostBuffers false, into buffers the unit hands out); the output is left in mOutput.
    OSStatus render(UInt32 frames, UInt32 channels = 2, bool hostBuffers = true);
    // Renders frames in blocks of block frames (the last one shorter) from the inputs set; answers
    // output 0 of every block, or what was rendered up to a failed render.
    std::vector<float> renderLeft(size_t frames, UInt32 block);
    std::vector<std::vector<float>> mOutput;
    AudioUnitRenderActionFlags mLastFlags = 0;
    double mSampleTime = 0.0;

    template <typename T>
    OSStatus get(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, T& out)
    {
        UInt32 size = sizeof(T);
        return AudioUnitGetProperty(mUnit, id, scope, element, &out, &size);
    }
    template <typename T>
    OSStatus set(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const T& value)
    {
        return AudioUnitSetProperty(mUnit, id, scope, element, &value, sizeof(T));
    }
    // Property 33 for a parameter; "" with the status when it fails.
    std::string parameterText(AudioUnitParameterID id, const float* value, OSStatus* status = nullptr);

    std::vector<PropertyNotice> mPropertyNotices;
    std::vector<AudioUnitEvent> mEvents;
    std::vector<ParameterNotice> mParameterNotices;

private:
    struct Input
    {
        std::vector<std::vector<float>> channels;
        bool fails = false;
    };
    static OSStatus inputCallback(void* refCon, AudioUnitRenderActionFlags* flags,
                                  const AudioTimeStamp* timeStamp, UInt32 bus, UInt32 frames,
                                  AudioBufferList* data);

    ComponentEntryProc mEntry;
    AudioUnit mUnit = nullptr;
    std::vector<Input> mInputs;
    AUEventListenerRef mEventListener = nullptr;
    AUParameterListenerRef mParameterListener = nullptr;
};

}   // namespace AUTestHost
