// Audio Unit base: elements, lifecycle, parameters, rendering and host transport.
#include "AUBase.h"

#include <cstring>

// Keeps a unit's elements in four scopes and carries out the host's lifecycle, parameter, format
// and render requests on them. The constructor fills the scopes, and CreateElement gives input and
// output elements buffers sized by mMaxFramesPerSlice. DoInitialize and DoCleanup guard the
// virtual Initialize and Cleanup with mInitialized, which DoRender checks before it calls the
// virtual Render. GetScope, Input, Output and GetStreamFormat throw OSStatus codes, which
// ComponentEntryDispatch turns into results. A new connection or slice size ends in
// PropertyChanged, which calls the matching listeners.
AUBase::AUBase(ComponentInstance instance, UInt32 numInputElements, UInt32 numOutputElements,
               UInt32 numGroupElements)
    : ComponentBase(instance), mGlobal(this, kAudioUnitScope_Global), mInputs(this, kAudioUnitScope_Input),
      mOutputs(this, kAudioUnitScope_Output), mGroups(this, kAudioUnitScope_Group),
      mInitialInputs(numInputElements), mInitialOutputs(numOutputElements), mInitialGroups(numGroupElements)
{
    // Made here rather than in PostConstructor so that a subclass constructor can set formats.
    mGlobal.SetNumberOfElements(1);
    // Member initialisers have run by now, so mMaxFramesPerSlice already holds 1156 for any
    // buffers made here. A subclass's override of a virtual function is not reached from this
    // body, because the object is still only an AUBase.
    mInputs.SetNumberOfElements(mInitialInputs);
    mOutputs.SetNumberOfElements(mInitialOutputs);
    mGroups.SetNumberOfElements(mInitialGroups);
}

AUBase::~AUBase() = default;

void AUBase::PostConstructor()
{
    // The constructor has already made a global element; testing the count keeps that element and
    // whatever was set on it.
    if (mGlobal.GetNumberOfElements() == 0) {
        mGlobal.SetNumberOfElements(1);
    }
}

std::unique_ptr<AUElement> AUBase::CreateElement(AudioUnitScope scope, UInt32)
{
    std::unique_ptr<AUElement> element;
    if (scope == kAudioUnitScope_Input) {
        element = std::make_unique<AUInputElement>(this);
    } else if (scope == kAudioUnitScope_Output) {
        element = std::make_unique<AUOutputElement>(this);
    } else {
        return std::make_unique<AUElement>(this);
    }
    // The plain-element branch has returned, so the cast only meets the two input/output types.
    // Allocating here gives a bus added after SetMaxFramesPerSlice(4096) room for 4096 frames from
    // the start.
    static_cast<AUIOElement*>(element.get())->AllocateBuffer(mMaxFramesPerSlice);
    return element;
}

OSStatus AUBase::DoInitialize()
{
    // A repeated call succeeds without running Initialize again, so a subclass need not guard
    // against allocating twice.
    if (mInitialized) {
        return noErr;
    }
    const OSStatus result = Initialize();
    // A failure leaves the flag false: the host may try again, but DoCleanup will skip Cleanup, so
    // Initialize must itself release what it acquired before failing.
    mInitialized = result == noErr;
    return result;
}

void AUBase::DoCleanup()
{
    if (mInitialized) {
        Cleanup();
    }
    mInitialized = false;
}

AUScope& AUBase::GetScope(AudioUnitScope scope)
{
    switch (scope) {
    case kAudioUnitScope_Global:
        return mGlobal;
    case kAudioUnitScope_Input:
        return mInputs;
    case kAudioUnitScope_Output:
        return mOutputs;
    case kAudioUnitScope_Group:
        return mGroups;
    default:
        // The cast matters: a handler for OSStatus does not catch a bare enumerator, as exception
        // matching makes no integer conversions.
        throw OSStatus(kAudioUnitErr_InvalidScope);
    }
}

AUInputElement* AUBase::Input(UInt32 index)
{
    AUInputElement* element = GetInput(index);
    if (element == nullptr) {
        throw OSStatus(kAudioUnitErr_InvalidElement);
    }
    return element;
}

AUOutputElement* AUBase::Output(UInt32 index)
{
    AUOutputElement* element = GetOutput(index);
    if (element == nullptr) {
        throw OSStatus(kAudioUnitErr_InvalidElement);
    }
    return element;
}

const CAStreamBasicDescription& AUBase::GetStreamFormat(AudioUnitScope scope, AudioUnitElement element)
{
    AUIOElement* io = GetScope(scope).GetIOElement(element);
    if (io == nullptr) {
        throw OSStatus(kAudioUnitErr_InvalidElement);
    }
    return io->GetStreamFormat();
}

// Parameters

OSStatus AUBase::GetParameterList(AudioUnitScope, AudioUnitParameterID*, UInt32& count)
{
    count = 0;
    return noErr;
}

OSStatus AUBase::GetParameterInfo(AudioUnitScope, AudioUnitParameterID, AudioUnitParameterInfo&)
{
    return kAudioUnitErr_InvalidParameter;
}

OSStatus AUBase::GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                              AudioUnitParameterValue& value)
{
    return GetScope(scope).SafeGetElement(element)->GetParameter(id, value);
}

OSStatus AUBase::SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                              AudioUnitParameterValue value, UInt32)
{
    // The buffer offset is ignored, so the value is stored at once; a subclass that needs changes
    // at an exact frame has to override this.
    GetScope(scope).SafeGetElement(element)->SetParameter(id, value);
    return noErr;
}

// Formats

OSStatus AUBase::ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                    const CAStreamBasicDescription&, const CAStreamBasicDescription& next)
{
    AUIOElement* io = GetScope(scope).GetIOElement(element);
    if (io == nullptr) {
        return kAudioUnitErr_InvalidElement;
    }
    return io->SetStreamFormat(next);
}

UInt32 AUBase::SupportedNumChannels(const AUChannelInfo** outInfo)
{
    // A null pointer makes this a pure count query, which standardPropertyInfo uses to work out
    // the property's size.
    if (outInfo != nullptr) {
        *outInfo = nullptr;
    }
    return 0;
}

OSStatus AUBase::SetConnection(const AudioUnitConnection& connection)
{
    AUInputElement* input = GetInput(connection.destInputNumber);
    if (input == nullptr) {
        return kAudioUnitErr_InvalidElement;
    }
    input->SetConnection(connection);
    // Sent after the input has been given the connection, so a listener that looks at the unit
    // finds the current state.
    PropertyChanged(kAudioUnitProperty_MakeConnection, kAudioUnitScope_Input, connection.destInputNumber);
    return noErr;
}

void AUBase::SetMaxFramesPerSlice(UInt32 frames)
{
    // Stored before the loop so that elements created later use the same size as those reallocated
    // below.
    mMaxFramesPerSlice = frames;
    for (AUScope* scope : {&mInputs, &mOutputs}) {
        for (UInt32 i = 0; i < scope->GetNumberOfElements(); ++i) {
            if (AUIOElement* io = scope->GetIOElement(i)) {
                io->AllocateBuffer(frames);
            }
        }
    }
    PropertyChanged(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0);
}

// State

OSStatus AUBase::SaveState(CFPropertyListRef*)
{
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::RestoreState(CFPropertyListRef)
{
    return kAudioUnitErr_InvalidProperty;
}

// Rendering

OSStatus AUBase::Render(AudioUnitRenderActionFlags&, const AudioTimeStamp&, UInt32)
{
    return noErr;
}

OSStatus AUBase::DoRender(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp,
                          UInt32 outputBus, UInt32 frames, AudioBufferList& ioData)
{
    if (!mInitialized) {
        return kAudioUnitErr_Uninitialized;
    }
    AUOutputElement* output = GetOutput(outputBus);
    if (output == nullptr) {
        return kAudioUnitErr_InvalidElement;
    }
    if (ioData.mNumberBuffers != output->GetStreamFormat().NumberChannelStreams()) {
        return kAudioUnitErr_FormatNotSupported;
    }
    // Bytes one buffer must hold, at 4 bytes a sample: 512 frames of interleaved stereo need 512 *
    // 2 * 4 = 4096, while separate channels need 2048 in each of two buffers.
    const UInt32 bytesPerBuffer = frames * output->GetStreamFormat().NumberInterleavedChannels() * 4;
    // The first buffer decides whose memory is used, and the loop requires the rest to agree; a
    // list mixing null and non-null pointers is refused before Render runs.
    const bool external = ioData.mBuffers[0].mData != nullptr;
    for (UInt32 i = 0; i < ioData.mNumberBuffers; ++i) {
        if ((ioData.mBuffers[i].mData != nullptr) != external ||
            (external && ioData.mBuffers[i].mDataByteSize < bytesPerBuffer)) {
            return kAudioUnitErr_TooManyFramesToProcess;
        }
    }
    if (external) {
        output->SetBufferList(ioData);
    }
    const OSStatus result = Render(flags, timeStamp, frames);
    // Without host memory the list receives the element's own pointers and sizes, with no samples
    // copied. After a failed Render it keeps its null pointers.
    if (!external && result == noErr) {
        AudioBufferList& own = output->GetBufferList();
        for (UInt32 i = 0; i < ioData.mNumberBuffers; ++i) {
            ioData.mBuffers[i] = own.mBuffers[i];
        }
    }
    // Host buffers are borrowed for this call only, so the element drops them even when Render
    // returned an error.
    output->ClearExternalBuffers();
    return result;
}

// Host transport

OSStatus AUBase::CallHostBeatAndTempo(Float64* currentBeat, Float64* currentTempo)
{
    // Null until the host sets the callbacks property with this entry filled. The caller's
    // variables are not written on this path, so they need usable defaults.
    if (mHostCallbacks.beatAndTempoProc == nullptr) {
        return -10863;
    }
    return mHostCallbacks.beatAndTempoProc(mHostCallbacks.hostUserData, currentBeat, currentTempo);
}

OSStatus AUBase::CallHostMusicalTimeLocation(UInt32* deltaSampleOffsetToNextBeat, Float32* timeSigNumerator,
                                             UInt32* timeSigDenominator, Float64* currentMeasureDownBeat)
{
    if (mHostCallbacks.musicalTimeLocationProc == nullptr) {
        return -10863;
    }
    return mHostCallbacks.musicalTimeLocationProc(mHostCallbacks.hostUserData, deltaSampleOffsetToNextBeat,
                                                  timeSigNumerator, timeSigDenominator,
                                                  currentMeasureDownBeat);
}

OSStatus AUBase::CallHostTransportState(Boolean* isPlaying, Boolean* transportStateChanged,
                                        Float64* currentSampleInTimeLine, Boolean* isCycling,
                                        Float64* cycleStartBeat, Float64* cycleEndBeat)
{
    if (mHostCallbacks.transportStateProc == nullptr) {
        return -10863;
    }
    return mHostCallbacks.transportStateProc(mHostCallbacks.hostUserData, isPlaying, transportStateChanged,
                                             currentSampleInTimeLine, isCycling, cycleStartBeat,
                                             cycleEndBeat);
}

// Property listeners

void AUBase::PropertyChanged(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element)
{
    for (const PropertyListener& listener : mPropertyListeners) {
        // Only the id is matched; scope and element are passed on so that the listener can tell
        // which bus changed.
        if (listener.id == id) {
            listener.proc(listener.userData, GetComponentInstance(), id, scope, element);
        }
    }
}

OSStatus AUBase::AddPropertyListener(AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                                     void* userData)
{
    if (proc == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    // Duplicates are kept: a procedure registered twice runs twice per change, in order of
    // registration.
    mPropertyListeners.push_back({id, proc, userData});
    return noErr;
}
