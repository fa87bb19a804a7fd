// The Audio Unit base class: scopes and elements, the standard properties, parameters stored
// per element, rendering with input pulls, host transport callbacks and property listeners.
#pragma once

#include "AUInputElement.h"
#include "AUOutputElement.h"
#include "AUScope.h"
#include "AudioUnitProperties.h"
#include "ComponentBase.h"

#include <memory>
#include <vector>

// Call order from a host: open (constructor, PostConstructor), property and parameter calls,
// Initialize, Render blocks, Cleanup, close. Every operation runs on the host's main thread
// except DoRender/Render and the host-transport calls (render thread) and what a subclass
// documents otherwise. The standard properties are answered by the Dispatch… operations, which
// call the virtual operations below; properties they do not know go to the virtual
// GetPropertyInfo/GetProperty/SetProperty.
class AUBase : public ComponentBase
{
public:
    static constexpr UInt32 kDefaultMaxFramesPerSlice = 1156;

    AUBase(ComponentInstance instance, UInt32 numInputElements, UInt32 numOutputElements,
           UInt32 numGroupElements = 0);
    ~AUBase() override;

    void PostConstructor() override;   // makes any element not made yet

    // Lifecycle
    virtual OSStatus Initialize() { return noErr; }
    virtual void Cleanup() {}
    virtual OSStatus Reset(AudioUnitScope, AudioUnitElement) { return noErr; }
    OSStatus DoInitialize();   // Initialize once; the unit is initialised when it answers noErr
    void DoCleanup();
    bool IsInitialized() const { return mInitialized; }

    // Properties the subclass answers; the base answers -10879 (invalid property) for all.
    virtual OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                     UInt32& outDataSize, Boolean& outWritable);
    virtual OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 void* outData);
    virtual OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 const void* inData, UInt32 inDataSize);
    OSStatus DispatchGetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                     UInt32& outDataSize, Boolean& outWritable);
    // -10851 when the caller's buffer is smaller than the property.
    OSStatus DispatchGetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 void* outData, UInt32& ioDataSize);
    OSStatus DispatchSetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 const void* inData, UInt32 inDataSize);
    // Tells the listeners registered for the id.
    void PropertyChanged(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element);
    OSStatus AddPropertyListener(AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* userData);

    // Parameters: the base keeps values per element and lists none.
    virtual OSStatus GetParameterList(AudioUnitScope scope, AudioUnitParameterID* list, UInt32& count);
    virtual OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                                      AudioUnitParameterInfo& info);
    virtual OSStatus GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue& value);
    virtual OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue value, UInt32 bufferOffset);

    // Formats and connections
    virtual bool StreamFormatWritable(AudioUnitScope, AudioUnitElement) { return false; }
    // Sets the format on the element; the base does nothing else.
    virtual OSStatus ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                        const CAStreamBasicDescription& previous,
                                        const CAStreamBasicDescription& next);
    // Pairs of channel counts; the answer is how many (0: any).
    virtual UInt32 SupportedNumChannels(const AUChannelInfo** outInfo);
    virtual bool BusCountWritable(AudioUnitScope) { return false; }
    virtual OSStatus SetConnection(const AudioUnitConnection& connection);
    // Stores the count, reallocates every element's buffers and tells the listeners.
    virtual void SetMaxFramesPerSlice(UInt32 frames);
    UInt32 GetMaxFramesPerSlice() const { return mMaxFramesPerSlice; }
    const CAStreamBasicDescription& GetStreamFormat(AudioUnitScope scope, AudioUnitElement element);

    // Timing
    virtual Float64 GetLatency() { return 0.0; }
    virtual Float64 GetTailTime() { return 0.0; }
    virtual bool SupportsTail() { return false; }
    virtual bool SupportsRampAndTail() { return false; }

    // Render thread: one render of every output for frames.
    virtual OSStatus Render(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp,
                            UInt32 frames);
    // Render thread: -10867 before Initialize; the host's buffers are used when it gave some,
    // otherwise its list receives the element's buffers.
    OSStatus DoRender(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp, UInt32 outputBus,
                      UInt32 frames, AudioBufferList& ioData);

    // Editor components (property 18)
    virtual int GetNumCustomUIComponents() { return 0; }
    virtual void GetUIComponentDescs(ComponentDescription*) {}

    // The class-info property (0); the base has no state.
    virtual OSStatus SaveState(CFPropertyListRef* outData);
    virtual OSStatus RestoreState(CFPropertyListRef plist);

    // Render thread: the host's transport; -10863 when the host gave no such callback.
    OSStatus CallHostBeatAndTempo(Float64* currentBeat, Float64* currentTempo);
    OSStatus CallHostMusicalTimeLocation(UInt32* deltaSampleOffsetToNextBeat, Float32* timeSigNumerator,
                                         UInt32* timeSigDenominator, Float64* currentMeasureDownBeat);
    OSStatus CallHostTransportState(Boolean* isPlaying, Boolean* transportStateChanged,
                                    Float64* currentSampleInTimeLine, Boolean* isCycling,
                                    Float64* cycleStartBeat, Float64* cycleEndBeat);

    AUScope& Globals() { return mGlobal; }
    AUScope& Inputs() { return mInputs; }
    AUScope& Outputs() { return mOutputs; }
    AUScope& Groups() { return mGroups; }
    AUScope& GetScope(AudioUnitScope scope);   // throws -10866 (invalid scope) for others
    AUInputElement* GetInput(UInt32 index)
    {
        return dynamic_cast<AUInputElement*>(mInputs.GetElement(index));
    }
    AUOutputElement* GetOutput(UInt32 index)
    {
        return dynamic_cast<AUOutputElement*>(mOutputs.GetElement(index));
    }
    AUInputElement* Input(UInt32 index);     // throws -10877 (invalid element) when missing
    AUOutputElement* Output(UInt32 index);   // throws -10877 (invalid element) when missing

    // Makes the element a scope grows by.
    virtual std::unique_ptr<AUElement> CreateElement(AudioUnitScope scope, UInt32 index);

    // Routes an Audio Unit call block to this unit; thrown OSStatus codes are answered.
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUBase* This);

private:
    struct PropertyListener
    {
        AudioUnitPropertyID id;
        AudioUnitPropertyListenerProc proc;
        void* userData;
    };

    OSStatus standardPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                  UInt32& outDataSize, Boolean& outWritable, bool& known);

    AUScope mGlobal;
    AUScope mInputs;
    AUScope mOutputs;
    AUScope mGroups;
    UInt32 mInitialInputs;
    UInt32 mInitialOutputs;
    UInt32 mInitialGroups;
    UInt32 mMaxFramesPerSlice = kDefaultMaxFramesPerSlice;
    bool mInitialized = false;
    HostCallbackInfo mHostCallbacks = {nullptr, nullptr, nullptr, nullptr};
    std::vector<PropertyListener> mPropertyListeners;
};
