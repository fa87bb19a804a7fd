// Audio Unit adapter: parameters, their mirrors and the host's edit gestures.
#include "TarsisAU.h"

#include "AudioUnitUtilities.h"

#include <algorithm>
#include <cstring>

namespace Tarsis {

namespace {

// Presents the plug-in's automatable parameters as global Audio Unit parameters whose id is the
// index into mLinks. Each link pairs the plug-in's own property, the source of names, ranges and
// text, with a mirror from which the host reads values. Host changes enter through SetParameter,
// while plug-in changes reach the mirror in parameterChanged between CB_beginEdit and CB_endEdit.
// createParameterSurface has to run first, because until then the count is zero and no id is
// accepted.
AudioUnitParameterUnit auUnit(ParameterUnitType type)
{
    switch (type) {
    case kUnitMilliseconds:
        return kAudioUnitParameterUnit_Milliseconds;
    case kUnitPercent:
    case kUnitPercentPlain:
        return kAudioUnitParameterUnit_Percent;
    case kUnitGainDb:
    case kUnitDecibel:
        return kAudioUnitParameterUnit_Decibels;
    case kUnitHertz:
        return kAudioUnitParameterUnit_Hertz;
    case kUnitOnOff:
        return kAudioUnitParameterUnit_Boolean;
    case kUnitPan:
        return kAudioUnitParameterUnit_Pan;
    case kUnitNumber:
    case kUnitNoteName:
        return kAudioUnitParameterUnit_MIDINoteNumber;
    case kUnitInteger:
        return kAudioUnitParameterUnit_Indexed;
    case kUnitRatio:
        return kAudioUnitParameterUnit_Ratio;
    default:
        return kAudioUnitParameterUnit_Generic;
    }
}

// Chooses the scale used with the host: integer parameters travel as plain values, the others as
// normalized ones. Info, get, set and text all ask here, so a change of this rule must suit all
// four.
bool isIndexed(ParameterProperty* property)
{
    return property->getUnitType() == kUnitInteger;
}

}   // namespace

void TarsisAU::createParameterSurface()
{
    // A negative count becomes zero, since it would otherwise turn into a huge size in the
    // allocation below.
    mParameterCount = std::max(mPlugin->getParameterCount_automateable(), 0);
    // One link per id, also for a missing property, so that ids and links stay aligned.
    mLinks = std::make_unique<CAutomationParameterLink[]>(size_t(mParameterCount));
    mParameterNames.reserve(size_t(mParameterCount));
    for (int i = 0; i < mParameterCount; ++i) {
        ParameterProperty* source = mPlugin->getParameterProperty_automateable(i);
        const char* shortName = "";
        if (source != nullptr) {
            ParameterProperty* mirror = mMirrors.CreateProperty(source);
            mirror->mAutomationIndex = i;
            mLinks[size_t(i)].mMirror = mirror;
            mLinks[size_t(i)].mSource = source;
            // The adapter listens to the plug-in's property, so a change there arrives in
            // parameterChanged, which decides whether the mirror follows.
            source->AddListener(this, false);
            shortName = source->getParamShortName();
        }
        CFStringRef name =
            CFStringCreateWithCString(kCFAllocatorDefault, shortName, kCFStringEncodingISOLatin1);
        // Creating the string can fail. The retained empty constant keeps names aligned with ids
        // and holds one reference, just as a created string does, so both can be released alike.
        mParameterNames.push_back(name != nullptr ? name : static_cast<CFStringRef>(CFRetain(CFSTR(""))));
    }
}

OSStatus TarsisAU::GetParameterList(AudioUnitScope scope, AudioUnitParameterID* list, UInt32& count)
{
    if (scope != kAudioUnitScope_Global) {
        return MusicDeviceBase::GetParameterList(scope, list, count);
    }
    count = UInt32(mParameterCount);
    // A null list asks for the count alone, which lets the host size its array before a second
    // call.
    if (list != nullptr) {
        for (int i = 0; i < mParameterCount; ++i) {
            list[i] = AudioUnitParameterID(i);
        }
    }
    return noErr;
}

OSStatus TarsisAU::GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id,
                                    AudioUnitParameterInfo& info)
{
    if (scope != kAudioUnitScope_Global) {
        return MusicDeviceBase::GetParameterInfo(scope, id, info);
    }
    // An id without a property still appears in the list but has nothing to describe, so it fails
    // here, whereas GetParameter and SetParameter pass it to the SDK base.
    if (!isParameter(id) || mLinks[id].mSource == nullptr) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    ParameterProperty* source = mLinks[id].mSource;
    // The field is zeroed and the copy stops one byte short, so a name too long for it is cut and
    // still terminated.
    std::memset(info.name, 0, sizeof info.name);
    std::strncpy(info.name, source->getParamShortName(), sizeof info.name - 1);
    info.unitName = nullptr;
    info.clumpID = 0;
    // The string remains owned by mParameterNames. It is handed over without a retain, and the
    // flags below do not ask the host to release it.
    info.cfNameString = mParameterNames[id];
    info.unit = auUnit(source->getUnitType());
    // An integer parameter running from 0 to 4 is announced as 0 to 4, while a decibel one is
    // announced as 0 to 1 and shows its real value through parameterText.
    if (isIndexed(source)) {
        info.minValue = source->getMin();
        info.maxValue = source->getMax();
        info.defaultValue = source->getDefaultValue();
    } else {
        info.minValue = 0.0f;
        info.maxValue = 1.0f;
        info.defaultValue = source->getDefaultValue_normalized();
    }
    info.flags = kAudioUnitParameterFlag_IsWritable | kAudioUnitParameterFlag_IsReadable |
                 kAudioUnitParameterFlag_HasCFNameString | kAudioUnitParameterFlag_IsHighResolution |
                 kAudioUnitParameterFlag_ValuesHaveStrings;
    return noErr;
}

OSStatus TarsisAU::GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                AudioUnitParameterValue& value)
{
    if (scope != kAudioUnitScope_Global || element != 0) {
        return MusicDeviceBase::GetParameter(id, scope, element, value);
    }
    if (!isParameter(id)) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    ParameterProperty* mirror = mLinks[id].mMirror;
    if (mirror == nullptr) {
        return MusicDeviceBase::GetParameter(id, scope, element, value);
    }
    // The mirror answers, not the source, so the two can differ after the plug-in changed a value
    // outside a gesture.
    value = isIndexed(mirror) ? AudioUnitParameterValue(mirror->getCurrentValue_asINT())
                              : mirror->getCurrentValue_normalized();
    return noErr;
}

OSStatus TarsisAU::SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                AudioUnitParameterValue value, UInt32 bufferOffset)
{
    if (scope != kAudioUnitScope_Global || element != 0) {
        return MusicDeviceBase::SetParameter(id, scope, element, value, bufferOffset);
    }
    if (!isParameter(id)) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    CAutomationParameterLink& link = mLinks[id];
    if (link.mMirror == nullptr) {
        return MusicDeviceBase::SetParameter(id, scope, element, value, bufferOffset);
    }
    // Both paths below take normalized values, so an integer one is converted first: on a linear
    // range of 0 to 4, a host value of 2 becomes 0.5.
    const float normalized = isIndexed(link.mMirror) ? float(link.mMirror->normalize(value)) : value;
    // The buffer offset is not used: host changes act at once, for the whole block.
    if (!mPlugin->addSyncParameterSetEvent(link.mSource, normalized, 0)) {
        // Reached when the plug-in answers false to the event. Mirror and source then get the same
        // value, so that the host reads back what the plug-in uses.
        link.mMirror->setValue_Normalized(this, normalized);
        link.mSource->setValue_Normalized(this, normalized);
    }
    return noErr;
}

void TarsisAU::parameterChanged(ParameterProperty* property)
{
    const int64_t index = property->mAutomationIndex;
    // The index comes from the property itself, so it is checked before it selects a link; -1, for
    // example, is ignored.
    if (index < 0 || index >= mParameterCount) {
        return;
    }
    CAutomationParameterLink& link = mLinks[size_t(index)];
    // Only changes made inside an edit gesture reach the host; a preset or state load does not.
    if (link.mMirror != nullptr && link.mGestureActive.load(std::memory_order_acquire)) {
        link.mMirror->setValue(property->getCurrentValue());
    }
}

void TarsisAU::sendParameterEvent(AudioUnitEventType type, int index)
{
    AudioUnitEvent event{};
    event.mEventType = type;
    event.mArgument.mParameter = {GetComponentInstance(), AudioUnitParameterID(index), kAudioUnitScope_Global,
                                  0};
    // The first null names no sending listener, so none is left out of the notification.
    AUEventListenerNotify(nullptr, nullptr, &event);
}

int TarsisAU::CB_beginEdit(int index)
{
    if (index >= 0 && index < mParameterCount) {
        // The flag goes up before the host hears of the gesture, so changes that follow already
        // reach the mirror. This release store pairs with the acquire load in parameterChanged.
        mLinks[size_t(index)].mGestureActive.store(true, std::memory_order_release);
        sendParameterEvent(kAudioUnitEvent_BeginParameterChangeGesture, index);
    }
    return 1;
}

int TarsisAU::CB_endEdit(int index)
{
    if (index >= 0 && index < mParameterCount) {
        // Closed before the end event goes out, so a later plug-in change no longer alters the
        // value the host reads.
        mLinks[size_t(index)].mGestureActive.store(false, std::memory_order_release);
        sendParameterEvent(kAudioUnitEvent_EndParameterChangeGesture, index);
    }
    return 1;
}

// The value argument is ignored: the host is told that the parameter changed and reads the number
// from the mirror. The plug-in's property must therefore have changed, and parameterChanged have
// run, before this call.
void TarsisAU::CB_performEdit(int index, float)
{
    if (index < 0 || index >= mParameterCount || !mLinks[size_t(index)].mGestureActive.load()) {
        return;
    }
    const AudioUnitParameter parameter = {GetComponentInstance(), AudioUnitParameterID(index),
                                          kAudioUnitScope_Global, 0};
    AUParameterListenerNotify(nullptr, nullptr, &parameter);
    sendParameterEvent(kAudioUnitEvent_ParameterValueChange, index);
}

OSStatus TarsisAU::parameterText(AudioUnitParameterStringFromValue& request)
{
    if (!isParameter(request.inParamID) || mLinks[request.inParamID].mSource == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    ParameterProperty* source = mLinks[request.inParamID].mSource;
    float plain = source->getCurrentValue();
    // Without an input value the text describes the plug-in's current value. A given value is on
    // the host's scale and is made plain first: on a linear range of 0 to 200, 0.5 becomes 100.
    if (request.inValue != nullptr) {
        plain = isIndexed(source) ? *request.inValue : float(source->denormalize(*request.inValue));
    }
    // The property may write up to its full text buffer.
    char text[ParameterProperty::kTextBufferSize] = {};
    source->getStringFromValue(plain, text, 0);
    // The caller receives the created string together with its reference and has to release it.
    request.outString = CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingISOLatin1);
    return noErr;
}

}   // namespace Tarsis
