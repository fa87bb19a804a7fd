// Element parameter storage.
#include "AUElement.h"

// Looks the value up without inserting, so a failed read leaves both out and the map unchanged.
OSStatus AUElement::GetParameter(AudioUnitParameterID id, AudioUnitParameterValue& out) const
{
    auto found = mParameters.find(id);
    if (found == mParameters.end()) {
        return kAudioUnitErr_InvalidParameter;
    }
    out = found->second;
    return noErr;
}
