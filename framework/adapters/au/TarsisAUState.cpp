// Audio Unit adapter: the class-info dictionary the host stores in its project.
#include "TarsisAU.h"

#include <vector>

namespace Tarsis {

namespace {

// The key's value when it has the kind asked for; a value of another kind counts as missing.
CFTypeRef valueOfKind(CFDictionaryRef dictionary, const char* key, CFTypeID kind)
{
    // The dictionary keeps ownership of the value, so callers must not release what they get from
    // here.
    CFTypeRef value = CFDictionaryGetValue(dictionary, MacOS::constantString(key));
    return value != nullptr && CFGetTypeID(value) == kind ? value : nullptr;
}

bool readInteger(CFDictionaryRef dictionary, const char* key, SInt32& out)
{
    auto number = static_cast<CFNumberRef>(valueOfKind(dictionary, key, CFNumberGetTypeID()));
    // The result is also false when the number does not fit in 32 bits, so out counts only after a
    // true result.
    return number != nullptr && CFNumberGetValue(number, kCFNumberSInt32Type, &out);
}

// Stores value under key and drops the creation's reference; false when it could not be made.
bool put(CFMutableDictionaryRef dictionary, const char* key, CFTypeRef value)
{
    if (value == nullptr) {
        return false;
    }
    // The dictionary takes its own reference, so releasing ours leaves it as the sole owner.
    // Callers must therefore pass a reference they own.
    CFDictionarySetValue(dictionary, MacOS::constantString(key), value);
    CFRelease(value);
    return true;
}

CFNumberRef makeInteger(SInt32 value)
{
    return CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
}

}   // namespace

// Builds a new dictionary whose one reference passes to the caller. *outData stays null until
// every entry has been stored.
OSStatus TarsisAU::SaveState(CFPropertyListRef* outData)
{
    if (outData == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    *outData = nullptr;
    const SInt32 program = mPlugin->getCurrentProgram();
    char* chunk = nullptr;
    const long length = mPlugin->getBankDataChunk(&chunk);
    // A length of 0 is valid and means there is no bank data: the data key is then left out and
    // the rest is still saved.
    if (length < 0 || (length > 0 && chunk == nullptr)) {
        return -1;
    }
    // The type callbacks make the dictionary retain its values, which put relies on when it
    // releases them.
    CFMutableDictionaryRef dictionary = CFDictionaryCreateMutable(
        kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    if (dictionary == nullptr) {
        return -1;
    }
    bool made = put(dictionary, kAUPresetVersionKey, makeInteger(kClassInfoVersion));
    OSType type = 0;
    switch (mDescription.pluginType) {
    case kPluginTypeEffect:
        type = makeFourCharCode("aufx");
        break;
    case kPluginTypeMidiEffect:
        type = makeFourCharCode("aumf");
        break;
    case kPluginTypeInstrument:
        type = makeFourCharCode("aumu");
        break;
    default:
        break;
    }
    if (type != 0) {
        // put stands to the left of && here and below so that it runs even after an earlier
        // failure; the other way round, a value already created would leak. A plug-in type outside
        // the three cases gets no type entry.
        made = put(dictionary, kAUPresetTypeKey, makeInteger(SInt32(type))) && made;
    }
    made = put(dictionary, kAUPresetSubtypeKey, makeInteger(SInt32(mDescription.pluginID))) && made;
    made = put(dictionary, kAUPresetManufacturerKey, makeInteger(SInt32(kManufacturer))) && made;
    // put releases what it is given, so the extra retain keeps the member's own reference alive.
    made = put(dictionary, kAUPresetNameKey, CFRetain(mPresetName)) && made;
    if (length > 0) {
        // CFDataCreate copies the bytes, so the saved state does not depend on the plug-in's
        // buffer afterwards.
        made =
            put(dictionary, kAUPresetDataKey,
                CFDataCreate(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(chunk), CFIndex(length))) &&
            made;
    }
    made = put(dictionary, kAUPresetProgramKey, makeInteger(program)) && made;
    if (!made) {
        CFRelease(dictionary);
        return -1;
    }
    *outData = dictionary;
    return noErr;
}

// Checks version, subtype and manufacturer before touching the plug-in, so another plug-in's state
// is refused with nothing changed. Bank data, name and program then follow in that order. The type
// entry SaveState writes is not compared.
OSStatus TarsisAU::RestoreState(CFPropertyListRef plist)
{
    if (plist == nullptr) {
        return kAudioUnitErr_InvalidParameter;
    }
    if (CFGetTypeID(plist) != CFDictionaryGetTypeID()) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    auto dictionary = static_cast<CFDictionaryRef>(plist);

    // Version 0x1001 is read exactly like version 0.
    SInt32 version = -1;
    SInt32 subtype = 0;
    SInt32 manufacturer = 0;
    if (!readInteger(dictionary, kAUPresetVersionKey, version) ||
        (version != kClassInfoVersion && version != kClassInfoVersionAlternative) ||
        !readInteger(dictionary, kAUPresetSubtypeKey, subtype) || subtype != SInt32(mDescription.pluginID) ||
        !readInteger(dictionary, kAUPresetManufacturerKey, manufacturer) ||
        manufacturer != SInt32(kManufacturer)) {
        return kAudioUnitErr_InvalidPropertyValue;
    }

    auto data = static_cast<CFDataRef>(valueOfKind(dictionary, kAUPresetDataKey, CFDataGetTypeID()));
    // Missing or empty data is accepted, matching SaveState, which omits the key for an empty
    // bank; the present bank then stays.
    if (data != nullptr && CFDataGetLength(data) > 0) {
        // The plug-in takes a writable chunk; the host's data stay untouched. A chunk its reader
        // refuses is a damaged state: nothing changes, the name included.
        std::vector<char> chunk(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
        if (!mPlugin->setBankDataChunk(chunk.data(), long(chunk.size()))) {
            return kAudioUnitErr_InvalidPropertyValue;
        }
    }

    auto name = static_cast<CFStringRef>(valueOfKind(dictionary, kAUPresetNameKey, CFStringGetTypeID()));
    setPresetName(name != nullptr ? name : CFSTR("untitled"));
    // A negative number marks a preset that is not one of the factory's. Name and number are both
    // set before the notifications, since a listener may read the preset back at once.
    mPresetNumber = -1;
    PropertyChanged(kAudioUnitProperty_CurrentPreset, kAudioUnitScope_Global, 0);
    PropertyChanged(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0);

    SInt32 program = 0;
    if (!readInteger(dictionary, kAUPresetProgramKey, program)) {
        return kAudioUnitErr_InvalidPropertyValue;
    }
    // Selected after the bank is loaded, so the index applies to the restored programs.
    mPlugin->setProgram(program);
    return noErr;
}

void TarsisAU::setPresetName(CFStringRef name)
{
    // Retaining before releasing matters when name is the string already held: the other order
    // could free it first. name must not be null, hence the fallback text in RestoreState.
    CFRetain(name);
    if (mPresetName != nullptr) {
        CFRelease(mPresetName);
    }
    mPresetName = name;
}

}   // namespace Tarsis
