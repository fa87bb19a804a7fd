// Audio Unit adapter: the properties it answers itself and the host-callback answers.
#include "TarsisAU.h"

#include "AudioUnitUtilities.h"
#include "TarsisAUEditorDispatcher.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace Tarsis {

namespace {

// Answers property calls from one table, kProperties, which gives the size, writability and scope
// of each id handled here; ids not found there go to the SDK base. Settings are kept in members,
// and bypass is also passed to the plug-in at once. The callbacks at the end work the other way:
// the plug-in's reports raise flags in mNotifications, and sendHostNotifications later takes them
// and informs the host.
struct PropertyShape
{
    AudioUnitPropertyID id;
    // When true, a request in another scope counts as not found and goes to the SDK base.
    bool globalOnly;
    // Reported to the host as the data size, and also the least SetProperty accepts, except for
    // the host identifier, which has a lower limit of its own.
    UInt32 size;
    bool writable;
};

// The properties this adapter answers; every other one goes to the SDK's handling.
const PropertyShape kProperties[] = {
    {kAudioUnitProperty_GetUIComponentList, false, sizeof(ComponentDescription), false},
    {kAudioUnitProperty_BypassEffect, true, sizeof(UInt32), true},
    {kAudioUnitProperty_RenderQuality, true, sizeof(UInt32), true},
    {kAudioUnitProperty_CocoaUI, false, sizeof(AudioUnitCocoaViewInfo), false},
    {kAudioUnitProperty_ParameterStringFromValue, true, sizeof(AudioUnitParameterStringFromValue), false},
    {kAudioUnitProperty_OfflineRender, true, sizeof(UInt32), true},
    {kAudioUnitProperty_AUHostIdentifier, false, sizeof(AUHostVersionIdentifier), true},
    {kMusicDeviceProperty_InstrumentCount, true, sizeof(UInt32), false},
    {TarsisAU::kPropertyPluginInstance, false, sizeof(void*), false},
    {TarsisAU::kPropertyReservedPointer, false, sizeof(intptr_t), true},
    {TarsisAU::kPropertyEditorDispatcher, false, sizeof(void*), false},
};

const PropertyShape* findShape(AudioUnitPropertyID id, AudioUnitScope scope)
{
    for (const PropertyShape& shape : kProperties) {
        // The first entry with the id decides, even when its scope does not fit, so an id may
        // stand in the table only once.
        if (shape.id == id) {
            return shape.globalOnly && scope != kAudioUnitScope_Global ? nullptr : &shape;
        }
    }
    return nullptr;
}

// The bundle folder holding this library: <Product>.vst3 above Contents/<arch>/<Product>.so,
// or the library's own folder when it is not laid out as a bundle.
std::string bundleFolder()
{
    // Asking for the address of a function in this library yields the library's own file, not the
    // host's executable.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&bundleFolder), &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    char resolved[PATH_MAX];
    // Symbolic links are resolved so that the folder test below sees the real layout; if that
    // fails, the loader's name is used as it is.
    std::string path = realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
    auto parent = [](const std::string& p) {
        const size_t slash = p.find_last_of('/');
        return slash == std::string::npos ? std::string() : p.substr(0, slash);
    };
    // For /p/A.vst3/Contents/x/A.so, folder is /p/A.vst3/Contents/x and contents is
    // /p/A.vst3/Contents, so the answer is /p/A.vst3. For /p/lib/A.so, contents is only /p and the
    // answer is /p/lib.
    std::string folder = parent(path);
    const std::string contents = parent(folder);
    // The length test must come first: on a shorter string the subtraction would wrap around and
    // compare would throw. The slash in the suffix makes sure the whole folder name matches.
    if (contents.size() >= 9 && contents.compare(contents.size() - 9, 9, "/Contents") == 0) {
        return parent(contents);
    }
    return folder;
}

}   // namespace

OSStatus TarsisAU::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                   UInt32& outDataSize, Boolean& outWritable)
{
    const PropertyShape* shape = findShape(id, scope);
    if (shape == nullptr) {
        return MusicDeviceBase::GetPropertyInfo(id, scope, element, outDataSize, outWritable);
    }
    outDataSize = shape->size;
    outWritable = shape->writable;
    return noErr;
}

OSStatus TarsisAU::GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                               void* outData)
{
    // No size is passed in, so outData must have room for the size GetPropertyInfo reports.
    if (findShape(id, scope) == nullptr) {
        return MusicDeviceBase::GetProperty(id, scope, element, outData);
    }
    switch (id) {
    case kAudioUnitProperty_BypassEffect:
        *static_cast<UInt32*>(outData) = mBypass;
        return noErr;
    case kAudioUnitProperty_RenderQuality:
        *static_cast<UInt32*>(outData) = mRenderQuality;
        return noErr;
    case kAudioUnitProperty_OfflineRender:
        *static_cast<UInt32*>(outData) = mOfflineRender;
        return noErr;
    case kAudioUnitProperty_CocoaUI:
        return cocoaViewInfo(*static_cast<AudioUnitCocoaViewInfo*>(outData));
    case kAudioUnitProperty_ParameterStringFromValue:
        return parameterText(*static_cast<AudioUnitParameterStringFromValue*>(outData));
    case kMusicDeviceProperty_InstrumentCount:
        *static_cast<UInt32*>(outData) = 1;
        return noErr;
    case kPropertyPluginInstance:
        *static_cast<TarsisOS**>(outData) = mPlugin;
        return noErr;
    case kPropertyReservedPointer:
        std::memcpy(outData, &mReservedPointer, sizeof mReservedPointer);
        return noErr;
    case kPropertyEditorDispatcher:
        *static_cast<TarsisAUEditorDispatcherProc*>(outData) = &TARSIS_AU_IPluginEditorDispatcher;
        return noErr;
    // Ids that are in the table but have no case here, the component list and the host identifier,
    // are left to the SDK base.
    default:
        return MusicDeviceBase::GetProperty(id, scope, element, outData);   // 18, 46
    }
}

OSStatus TarsisAU::SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                               const void* inData, UInt32 inDataSize)
{
    const PropertyShape* shape = findShape(id, scope);
    if (shape == nullptr) {
        return MusicDeviceBase::SetProperty(id, scope, element, inData, inDataSize);
    }
    if (!shape->writable) {
        return kAudioUnitErr_PropertyNotWritable;
    }
    // Handled ahead of the size check, because a structure shorter than the full one is accepted
    // here.
    if (id == kAudioUnitProperty_AUHostIdentifier) {
        return setHostIdentifier(inData, inDataSize);
    }
    if (inDataSize < shape->size) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    switch (id) {
    case kAudioUnitProperty_BypassEffect:
        mBypass = *static_cast<const UInt32*>(inData);
        // Any non-zero value switches bypass on, while the host reads back the exact number it
        // set.
        mPlugin->setBypass(mBypass > 0);
        return noErr;
    case kAudioUnitProperty_RenderQuality:
        mRenderQuality = *static_cast<const UInt32*>(inData);
        return noErr;
    case kAudioUnitProperty_OfflineRender:
        mOfflineRender = *static_cast<const UInt32*>(inData);
        return noErr;
    case kPropertyReservedPointer:
        // The caller's value is kept, not the address it was handed over at (which dies with
        // the call).
        std::memcpy(&mReservedPointer, inData, sizeof mReservedPointer);
        return noErr;
    default:
        return MusicDeviceBase::SetProperty(id, scope, element, inData, inDataSize);
    }
}

OSStatus TarsisAU::setHostIdentifier(const void* data, UInt32 size)
{
    // At most the structure is taken; the name must at least be there.
    if (size < sizeof(CFStringRef)) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    // Zeroed first, so fields missing from a short input stay zero: when only the name pointer is
    // given, hostVersion becomes 0.
    AUHostVersionIdentifier identifier{};
    std::memcpy(&identifier, data, std::min<size_t>(size, sizeof identifier));
    // The new name is retained before the old one is released, so setting the same string again
    // cannot free it in between. A null name clears the stored one.
    if (identifier.hostName != nullptr) {
        CFRetain(identifier.hostName);
    }
    if (mHostName != nullptr) {
        CFRelease(mHostName);
    }
    mHostName = identifier.hostName;
    mHostVersion = identifier.hostVersion;
    return noErr;
}

OSStatus TarsisAU::cocoaViewInfo(AudioUnitCocoaViewInfo& info)
{
    const std::string folder = bundleFolder();
    // The caller receives the URL and the class name with one reference each and has to release
    // both. The last argument marks the path as a folder.
    info.mCocoaAUViewBundleLocation = CFURLCreateFromFileSystemRepresentation(
        kCFAllocatorDefault, reinterpret_cast<const UInt8*>(folder.data()), CFIndex(folder.size()), true);
    info.mCocoaAUViewClass[0] = CFStringCreateWithCString(
        kCFAllocatorDefault, "Tarsis_AUCocoaUIBaseDispatched", kCFStringEncodingUTF8);
    if (info.mCocoaAUViewBundleLocation == nullptr || info.mCocoaAUViewClass[0] == nullptr) {
        CFRelease(info.mCocoaAUViewBundleLocation);
        CFRelease(info.mCocoaAUViewClass[0]);
        info = {};
        return kAudioUnitErr_InvalidProperty;
    }
    return noErr;
}

// Host callback

int TarsisAU::CB_getHostVendorString(char* text)
{
    // The buffer needs at least 17 bytes: 16 characters and the terminator.
    std::strcpy(text, "TARSIS_AUWRAPPER");
    return 1;
}

int TarsisAU::CB_getHostProductString(char* text)
{
    // The buffer must hold 256 bytes. A name that does not fit, or that Latin-1 cannot express,
    // gives an empty string.
    if (!CFStringGetCString(mHostName, text, 256, kCFStringEncodingISOLatin1)) {
        text[0] = 0;
    }
    return 1;
}

int TarsisAU::CB_ioChanged()
{
    mNotifications.raise(CHostNotificationQueue::kIo);
    return 0;
}

void TarsisAU::CB_parameterInfoChanged(const char*)
{
    mNotifications.raise(CHostNotificationQueue::kParameterInfo);
}

int TarsisAU::CB_setOutputLatency(int samples)
{
    // Stored before the flag is raised, so a host that asks for the latency after the notice gets
    // the new value. GetLatency turns it into seconds: 441 samples at 44100 Hz are 0.01.
    mLatencySamples = samples;
    mNotifications.raise(CHostNotificationQueue::kLatency);
    return 0;
}

void TarsisAU::sendHostNotifications()
{
    // Flags do not count, so several latency changes between two ticks lead to one event, and the
    // host then reads the latest value.
    const uint32_t raised = mNotifications.take();
    if (raised & CHostNotificationQueue::kLatency) {
        AudioUnitEvent event{};
        event.mEventType = kAudioUnitEvent_PropertyChange;
        event.mArgument.mProperty = {GetComponentInstance(), kAudioUnitProperty_Latency,
                                     kAudioUnitScope_Global, 0};
        AUEventListenerNotify(nullptr, nullptr, &event);
    }
    // Each of the three reports ends in a parameter-list change: kIo alone sends just this one,
    // while kLatency sends it after its own event above.
    if (raised & (CHostNotificationQueue::kLatency | CHostNotificationQueue::kIo |
                  CHostNotificationQueue::kParameterInfo)) {
        PropertyChanged(kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0);
    }
}

}   // namespace Tarsis
