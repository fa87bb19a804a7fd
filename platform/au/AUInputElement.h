// An input element: where its audio comes from (a host callback or another unit) and the pull.
#pragma once

#include "AUIOElement.h"

class AUInputElement : public AUIOElement
{
public:
    explicit AUInputElement(AUBase* audioUnit) : AUIOElement(audioUnit) {}

    void SetRenderCallback(const AURenderCallbackStruct& callback);
    void SetConnection(const AudioUnitConnection& connection);
    bool IsActive() const { return mCallback.inputProc != nullptr || mConnection.sourceAudioUnit != nullptr; }

    // Render thread: asks the source for frames into this element's buffers (the source may
    // replace the data pointers). -10876 without a source; otherwise the source's answer.
    OSStatus PullInput(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp,
                       AudioUnitElement element, UInt32 frames);

private:
    AURenderCallbackStruct mCallback = {nullptr, nullptr};
    AudioUnitConnection mConnection = {nullptr, 0, 0};
};
