// The Audio Unit test host.
#include "CAUTestHost.h"

#include "CFRunLoop.h"

#include <algorithm>
#include <cstring>

namespace AUTestHost {

namespace {

// Plays the host's side for one unit. The free functions are callbacks that get their context as
// userData: the transport ones read a HostTransport, the listener ones append to the host's notice
// vectors. A unit must be opened before inputs or transport are installed, since both are set as
// properties on it. Each render advances the sample time, and the input callback reads its signal
// at that time, so successive renders walk through the signal.
OSStatus beatAndTempo(void* userData, Float64* beat, Float64* tempo)
{
    const auto& transport = *static_cast<HostTransport*>(userData);
    if (beat != nullptr) {
        *beat = transport.beat;
    }
    if (tempo != nullptr) {
        *tempo = transport.tempo;
    }
    return noErr;
}

OSStatus musicalTime(void* userData, UInt32* deltaToNextBeat, Float32* numerator, UInt32* denominator,
                     Float64* downBeat)
{
    const auto& transport = *static_cast<HostTransport*>(userData);
    if (deltaToNextBeat != nullptr) {
        *deltaToNextBeat = 0;
    }
    if (numerator != nullptr) {
        *numerator = transport.numerator;
    }
    if (denominator != nullptr) {
        *denominator = transport.denominator;
    }
    if (downBeat != nullptr) {
        *downBeat = 0.0;
    }
    return noErr;
}

// The cycle bounds answer 0 whether or not cycling is set.
OSStatus transportState(void* userData, Boolean* playing, Boolean* changed, Float64* sample, Boolean* cycling,
                        Float64* cycleStart, Float64* cycleEnd)
{
    const auto& transport = *static_cast<HostTransport*>(userData);
    *playing = transport.playing;
    *changed = transport.changed;
    *sample = transport.sampleInTimeLine;
    *cycling = transport.cycling;
    *cycleStart = 0.0;
    *cycleEnd = 0.0;
    return noErr;
}

// Notices are kept in order of arrival, which tests compare by index.
void onProperty(void* userData, AudioUnit, AudioUnitPropertyID id, AudioUnitScope scope,
                AudioUnitElement element)
{
    static_cast<CAUTestHost*>(userData)->mPropertyNotices.push_back({id, scope, element});
}

void onEvent(void* userData, void*, const AudioUnitEvent* event)
{
    static_cast<CAUTestHost*>(userData)->mEvents.push_back(*event);
}

void onParameter(void* userData, void*, const AudioUnitParameter* parameter, AudioUnitParameterValue value)
{
    static_cast<CAUTestHost*>(userData)->mParameterNotices.push_back({parameter->mParameterID, value});
}

}   // namespace

CAUTestHost::CAUTestHost(ComponentEntryProc entry) : mEntry(entry)
{
    // Both listeners hold this object's address, so it must stay in place until the destructor
    // disposes them.
    AUEventListenerCreate(&onEvent, this, &mEventListener);
    AUListenerCreate(&onParameter, this, &mParameterListener);
}

CAUTestHost::~CAUTestHost()
{
    // The unit goes first, so the listeners still exist for anything it sends while it closes.
    close();
    AUListenerDispose(mEventListener);
    AUListenerDispose(mParameterListener);
}

OSStatus CAUTestHost::open()
{
    const OSStatus result = AudioComponentInstanceNew(mEntry, &mUnit);
    if (result != noErr) {
        return result;
    }
    // Only changes of these five properties are recorded through open; a test that waits for
    // another needs its id added here.
    for (AudioUnitPropertyID id : {kAudioUnitProperty_ParameterList, kAudioUnitProperty_StreamFormat,
                                   kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitProperty_CurrentPreset,
                                   kAudioUnitProperty_PresentPreset}) {
        AudioUnitAddPropertyListener(mUnit, id, &onProperty, this);
    }
    return noErr;
}

void CAUTestHost::close()
{
    // The check lets a test close the unit itself and the destructor close again. Inputs, notices
    // and the sample time are kept, but a newly opened unit needs its callbacks set again.
    if (mUnit != nullptr) {
        AudioComponentInstanceDispose(mUnit);
        mUnit = nullptr;
    }
}

void CAUTestHost::setInput(AudioUnitElement element, std::vector<std::vector<float>> channels)
{
    // Setting element 2 first grows the list to three entries; the two before it stay empty and
    // get no callback.
    if (mInputs.size() <= element) {
        mInputs.resize(element + 1);
    }
    mInputs[element].channels = std::move(channels);
    mInputs[element].fails = false;
    const AURenderCallbackStruct callback = {&CAUTestHost::inputCallback, this};
    set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, element, callback);
}

void CAUTestHost::failInput(AudioUnitElement element)
{
    setInput(element, {});
    // Must follow setInput, which clears this flag.
    mInputs[element].fails = true;
}

OSStatus CAUTestHost::inputCallback(void* refCon, AudioUnitRenderActionFlags*,
                                    const AudioTimeStamp* timeStamp, UInt32 bus, UInt32 frames,
                                    AudioBufferList* data)
{
    auto* host = static_cast<CAUTestHost*>(refCon);
    const Input& input = host->mInputs.at(bus);
    if (input.fails) {
        return kAudioUnitErr_NoConnection;
    }
    // The sample time is used as an index into the signal, so it must not be negative.
    const auto start = size_t(timeStamp->mSampleTime);
    for (UInt32 b = 0; b < data->mNumberBuffers; ++b) {
        auto* out = static_cast<float*>(data->mBuffers[b].mData);
        // Channels repeat when there are more buffers than channels: a mono signal feeds buffers 0
        // and 1 alike. An input that does not fail needs at least one channel.
        const std::vector<float>& source = input.channels.at(b % input.channels.size());
        for (UInt32 i = 0; i < frames; ++i) {
            // Past its end a signal reads as silence: with 100 samples and a start of 96, frames 0
            // to 3 carry signal and frame 4 onwards is 0.
            out[i] = start + i < source.size() ? source[start + i] : 0.0f;
        }
    }
    return noErr;
}

void CAUTestHost::installTransport()
{
    // The unit gets a pointer to mTransport, so a later change of beat or tempo shows in the next
    // callback. The offers flags are read only here and need another install to take effect.
    HostCallbackInfo info = {&mTransport, nullptr, nullptr, nullptr};
    if (mTransport.offersBeatAndTempo) {
        info.beatAndTempoProc = &beatAndTempo;
    }
    if (mTransport.offersMusicalTime) {
        info.musicalTimeLocationProc = &musicalTime;
    }
    if (mTransport.offersTransport) {
        info.transportStateProc = &transportState;
    }
    set(kAudioUnitProperty_HostCallbacks, kAudioUnitScope_Global, 0, info);
}

std::vector<float> CAUTestHost::renderLeft(size_t frames, UInt32 block)
{
    std::vector<float> left;
    for (size_t at = 0; at < frames; at += block) {
        // 1000 frames in blocks of 512 render as 512 and then 488. A result shorter than frames
        // tells the caller that a render failed; block must not be 0, or the loop would not
        // advance.
        if (render(UInt32(std::min<size_t>(block, frames - at))) != noErr || mOutput.empty()) {
            break;
        }
        left.insert(left.end(), mOutput[0].begin(), mOutput[0].end());
    }
    return left;
}

OSStatus CAUTestHost::render(UInt32 frames, UInt32 channels, bool hostBuffers)
{
    // The fill value makes samples that the unit left unwritten stand out in mOutput.
    mOutput.assign(channels, std::vector<float>(frames, -99.0f));
    // The buffer list ends in an array of variable length, so its storage is sized for the channel
    // count.
    std::vector<unsigned char> listBytes(audioBufferListSize(channels));
    auto* list = reinterpret_cast<AudioBufferList*>(listBytes.data());
    list->mNumberBuffers = channels;
    for (UInt32 c = 0; c < channels; ++c) {
        // A null data pointer asks the unit to supply its own buffer, whose address it then puts
        // in the list.
        list->mBuffers[c] = {1, UInt32(frames * sizeof(float)), hostBuffers ? mOutput[c].data() : nullptr};
    }
    AudioTimeStamp timeStamp{};
    timeStamp.mSampleTime = mSampleTime;
    timeStamp.mFlags = kAudioTimeStampSampleTimeValid;
    // Set beforehand, so mLastFlags shows whether the unit cleared the silence flag.
    mLastFlags = kAudioUnitRenderAction_OutputIsSilence;
    const OSStatus result = AudioUnitRender(mUnit, &mLastFlags, &timeStamp, 0, frames, list);
    if (result == noErr && !hostBuffers) {
        // These buffers belong to the unit, so their samples are copied out before anything else
        // is called.
        for (UInt32 c = 0; c < channels; ++c) {
            const auto* data = static_cast<const float*>(list->mBuffers[c].mData);
            mOutput[c].assign(data, data + frames);
        }
    }
    // Time moves on after a failed render too, so the next one reads the inputs further along.
    mSampleTime += frames;
    return result;
}

std::string CAUTestHost::parameterText(AudioUnitParameterID id, const float* value, OSStatus* status)
{
    AudioUnitParameterStringFromValue request = {id, value, nullptr};
    const OSStatus result =
        get(kAudioUnitProperty_ParameterStringFromValue, kAudioUnitScope_Global, 0, request);
    if (status != nullptr) {
        *status = result;
    }
    // A success without a string also gives "", so only the status tells the two apart.
    if (result != noErr || request.outString == nullptr) {
        return {};
    }
    char text[256];
    CFStringGetCString(request.outString, text, sizeof text, kCFStringEncodingUTF8);
    CFRelease(request.outString);
    return text;
}

void CAUTestHost::runMainLoop(int milliseconds)
{
    // With false the loop goes on after handling a source and runs for the full time; 250
    // milliseconds become 0.25 seconds.
    CFRunLoopRunInMode(kCFRunLoopDefaultMode, milliseconds / 1000.0, false);
}

}   // namespace AUTestHost
