// Audio Unit adapter: construction, lifecycle, formats and MIDI.
#include "TarsisAU.h"

#include "CEditorIdleEventLoop.h"
#include "CMeruvineEditor.h"
#include "IdleList.h"
#include "TarsisAUEntry.h"
#include "TarsisFactory.h"

#include <algorithm>
#include <new>

namespace Tarsis {

namespace {

// Presents one plug-in of the bundle to an Audio Unit host. The constructor creates the plug-in,
// sets default formats and starts a timer on the main run loop, and releaseAll undoes this for
// both the destructor and a failed construction. Format and slice-size changes from the host are
// passed on as sample rate and block size, with mTailSeconds recomputed when the rate changes.
// MIDI events are only queued here, while the timer sends pending notifications and drives an open
// editor.
const AUChannelInfo kEffectChannels[] = {{1, 1}, {1, 2}, {2, 2}};
const AUChannelInfo kStereoChannels[] = {{2, 2}};
const AUChannelInfo kGeneratorChannels[] = {{0, 2}};

}   // namespace

// Runs before the base class is built, because the constructor delegates with its result. A bad
// index therefore throws before there is anything to release. The entry is returned as a copy,
// since the list is local.
TarsisFX_Description TarsisAU::loadDescription()
{
    TarsisPluginList list;
    getTarsisPluginList(list);
    if (__AU__pluginID < 0 || __AU__pluginID >= list.count()) {
        throw OSStatus(kAudioUnitErr_FailedInitialization);
    }
    return *list[__AU__pluginID];
}

TarsisAU::TarsisAU(ComponentInstance instance) : TarsisAU(instance, loadDescription())
{}

TarsisAU::TarsisAU(ComponentInstance instance, const TarsisFX_Description& description)
    : MusicDeviceBase(instance, UInt32(description.numInputs), UInt32(description.numOutputs), 1, 0),
      mDescription(description), mHasSideChain(description.hasSideChain),
      mOutputBusCount(description.numOutputs)
{
    // The side-chain is input element 1. The base was built with the plug-in's own input count,
    // and only this object's copy of the description is raised, so the later tests and the channel
    // list count the side-chain too.
    if (mHasSideChain) {
        Inputs().SetNumberOfElements(2);
        mDescription.numInputs += 1;
    }
    if (mOutputBusCount > 1) {
        Outputs().SetNumberOfElements(UInt32(mOutputBusCount));
    }
    mPresetName = CFStringCreateWithCString(kCFAllocatorDefault, "untitled", kCFStringEncodingISOLatin1);
    mHostName = static_cast<CFStringRef>(CFRetain(CFSTR("com.TarsisAU")));

    try {
        mPlugin = createTarsisInstance(this, long(mDescription.pluginID));
        if (mPlugin == nullptr) {
            throw std::bad_alloc();
        }
        createParameterSurface();

        // Two channel pointers per bus: an effect with one input and a side-chain gets four. The
        // lower limit of 0 keeps a negative count from turning into a huge size.
        mInputChannels.assign(size_t(std::max(mDescription.numInputs, 0)) * 2, nullptr);
        mOutputChannels.assign(size_t(std::max(mOutputBusCount, 0)) * 2, nullptr);

        mPlugin->setSampleRate(44100.0f);
        mPlugin->setBlockSize(1024);
        mTailSeconds = mPlugin->getTailSize() / mSampleRate;

        const CFTimeInterval period = IdleList::kPeriodMs / 1000.0;
        // The timer holds a bare pointer to this object and does not retain it, so it must be
        // invalidated before the object goes away. Being on the main run loop, it fires on the
        // main thread whichever thread constructs the unit.
        CFRunLoopTimerContext context{0, this, nullptr, nullptr, nullptr};
        mMainLoopTimer = CFRunLoopTimerCreate(kCFAllocatorDefault, CFAbsoluteTimeGetCurrent() + period,
                                              period, 0, 0, &TarsisAU::onMainLoopTick, &context);
        CFRunLoopAddTimer(CFRunLoopGetMain(), mMainLoopTimer, kCFRunLoopCommonModes);

        const CAStreamBasicDescription format = CAStreamBasicDescription::canonical(44100.0, 2);
        if (mDescription.numInputs > 0) {
            Input(0)->SetStreamFormat(format);
        }
        Output(0)->SetStreamFormat(format);

        mPlugin->resume();
    } catch (...) {
        // The destructor does not run for a constructor that throws.
        releaseAll();
        throw;
    }
}

TarsisAU::~TarsisAU()
{
    releaseAll();
}

// Works on a partly built object, since each member is tested before it is released. The timer
// goes first, so that no tick can reach a plug-in being torn down, and the plug-in is suspended
// before it is deleted.
void TarsisAU::releaseAll()
{
    if (mMainLoopTimer != nullptr) {
        CFRunLoopTimerInvalidate(mMainLoopTimer);
        CFRelease(mMainLoopTimer);
        mMainLoopTimer = nullptr;
    }
    if (mPresetName != nullptr) {
        CFRelease(mPresetName);
        mPresetName = nullptr;
    }
    if (mPlugin != nullptr) {
        mPlugin->suspend();
    }
    for (CFStringRef name : mParameterNames) {
        CFRelease(name);
    }
    mParameterNames.clear();
    delete mPlugin;
    mPlugin = nullptr;
    if (mHostName != nullptr) {
        CFRelease(mHostName);
        mHostName = nullptr;
    }
}

// The base goes first and its error is returned unchanged. The channel counts are stored only
// after both have passed the limit of two, so a refused format leaves the earlier counts in place.
OSStatus TarsisAU::Initialize()
{
    const OSStatus result = MusicDeviceBase::Initialize();
    if (result != noErr) {
        return result;
    }
    const int32_t inputs = mDescription.numInputs > 0 ? int32_t(Input(0)->NumberChannels()) : 0;
    const int32_t outputs = int32_t(Output(0)->NumberChannels());
    if (inputs > 2 || outputs > 2) {
        return kAudioUnitErr_FormatNotSupported;
    }
    if (mDescription.numInputs > 0) {
        mInputChannelCount = inputs;
    }
    mOutputChannelCount = outputs;
    return noErr;
}

void TarsisAU::Cleanup()
{}

bool TarsisAU::CB_sizeEditorWindow(int width, int height)
{
    // The cast also gives null for a missing editor or one of another class, and the request is
    // then answered with false.
    auto* editor = mPlugin != nullptr ? dynamic_cast<Meruv::CMeruvineEditor*>(mPlugin->getEditor()) : nullptr;
    if (!mEditorOpen || editor == nullptr) {
        return false;
    }
    editor->setSize(width, height);
    return true;
}

void TarsisAU::onMainLoopTick(CFRunLoopTimerRef, void* self)
{
    auto* unit = static_cast<TarsisAU*>(self);
    // Notifications go out on every tick, with or without an open editor.
    unit->sendHostNotifications();
    if (unit->mEditorOpen) {
        // The main loop is the open editor's periodic hook, as the host's idle calls are for the
        // other formats: the idle list, the toolkit's timers and the window's events run from it.
        CEditorIdleEventLoop::bundleLoop().idle();
    }
}

OSStatus TarsisAU::Reset(AudioUnitScope scope, AudioUnitElement element)
{
    mPlugin->reset();
    return MusicDeviceBase::Reset(scope, element);
}

// Effects with inputs offer mono to mono, mono to stereo and stereo to stereo. A plug-in without
// inputs offers only 0 in, 2 out, and an instrument that has inputs only 2 in, 2 out. A null
// outInfo asks just for the count, and the tables are static, so the pointer handed out stays
// valid.
UInt32 TarsisAU::SupportedNumChannels(const AUChannelInfo** outInfo)
{
    const AUChannelInfo* table = kStereoChannels;
    UInt32 count = 1;
    if (mDescription.numInputs > 0 && mDescription.pluginType != kPluginTypeInstrument) {
        table = kEffectChannels;
        count = 3;
    } else if (mDescription.numInputs <= 0) {
        table = kGeneratorChannels;
    }
    if (outInfo != nullptr) {
        *outInfo = table;
    }
    return count;
}

OSStatus TarsisAU::ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                      const CAStreamBasicDescription& previous,
                                      const CAStreamBasicDescription& next)
{
    if (next.mSampleRate != previous.mSampleRate) {
        mSampleRate = next.mSampleRate;
        // The plug-in learns the new rate before its tail is read, as the tail is in samples and
        // is divided by that same rate: 96000 samples at 48000 Hz are 2 seconds.
        mPlugin->setSampleRate(float(mSampleRate));
        mTailSeconds = mPlugin->getTailSize() / mSampleRate;
    }
    // The input scope counts only for a plug-in that has inputs. Scopes other than input and
    // output are refused, as are formats of more than two channels.
    const bool inputScope = scope == kAudioUnitScope_Input && mDescription.numInputs > 0;
    if ((!inputScope && scope != kAudioUnitScope_Output) || next.NumberChannels() > 2) {
        return kAudioUnitErr_FormatNotSupported;
    }
    // Only element 0 sets the main channel count, so a mono side-chain on input element 1 does not
    // make the main input mono.
    if (element == 0) {
        (inputScope ? mInputChannelCount : mOutputChannelCount) = int32_t(next.NumberChannels());
    }
    const OSStatus result = MusicDeviceBase::ChangeStreamFormat(scope, element, previous, next);
    if (result == noErr) {
        PropertyChanged(kAudioUnitProperty_StreamFormat, scope, element);
    }
    return result;
}

void TarsisAU::SetMaxFramesPerSlice(UInt32 frames)
{
    MusicDeviceBase::SetMaxFramesPerSlice(frames);
    mLargestBlock = frames;
    // The block size changes while the plug-in is suspended, and resume lets it start again with
    // the new size.
    mPlugin->suspend();
    mPlugin->setBlockSize(long(frames));
    mPlugin->resume();
}

OSStatus TarsisAU::SetConnection(const AudioUnitConnection& connection)
{
    return MusicDeviceBase::SetConnection(connection);
}

OSStatus TarsisAU::HandleMidiEvent(UInt8 status, UInt8 channel, UInt8 data1, UInt8 data2,
                                   UInt32 offsetSampleFrame)
{
    if (mPlugin == nullptr) {
        return kAudioUnitErr_Uninitialized;
    }
    TarsisMidiEvent event;
    event.deltaFrames = int32_t(offsetSampleFrame);
    // The host passes status and channel separately, and the plug-in expects them in one byte:
    // 0x90 with channel 2 becomes 0x92.
    event.status = UInt8(status | channel);
    event.data1 = data1;
    event.data2 = data2;
    mMidiQueue.push(event);
    return noErr;
}

}   // namespace Tarsis
