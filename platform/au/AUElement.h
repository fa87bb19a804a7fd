// One element of an Audio Unit scope: the parameter values the base class stores for it.
#pragma once

#include "AUComponent.h"

#include <map>

class AUBase;

// Main thread; the base class's parameter storage for ids the unit does not answer itself.
class AUElement
{
public:
    explicit AUElement(AUBase* audioUnit) : mAudioUnit(audioUnit) {}
    virtual ~AUElement() = default;
    AUElement(const AUElement&) = delete;
    AUElement& operator=(const AUElement&) = delete;

    // -10878 for an id never set.
    OSStatus GetParameter(AudioUnitParameterID id, AudioUnitParameterValue& out) const;
    void SetParameter(AudioUnitParameterID id, AudioUnitParameterValue value) { mParameters[id] = value; }
    AUBase* GetAudioUnit() const { return mAudioUnit; }

private:
    AUBase* mAudioUnit;
    std::map<AudioUnitParameterID, AudioUnitParameterValue> mParameters;
};
