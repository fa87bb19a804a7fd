// Pulling input audio.
#include "AUInputElement.h"

// Pulls audio from one source at a time: setting a callback drops the connection and the reverse,
// so the last setting wins, even a null one.
void AUInputElement::SetRenderCallback(const AURenderCallbackStruct& callback)
{
    mCallback = callback;
    mConnection = {nullptr, 0, 0};
}

void AUInputElement::SetConnection(const AudioUnitConnection& connection)
{
    mConnection = connection;
    mCallback = {nullptr, nullptr};
}

OSStatus AUInputElement::PullInput(AudioUnitRenderActionFlags& flags, const AudioTimeStamp& timeStamp,
                                   AudioUnitElement element, UInt32 frames)
{
    if (!IsActive()) {
        return kAudioUnitErr_NoConnection;
    }
    // Prepared anew for each pull, because the source needs matching byte sizes and may have
    // replaced the data pointers last time.
    AudioBufferList& list = mBuffers.PrepareBuffer(mStreamFormat, frames);
    if (mCallback.inputProc != nullptr) {
        return mCallback.inputProc(mCallback.inputProcRefCon, &flags, &timeStamp, element, frames, &list);
    }
    return AudioUnitRender(mConnection.sourceAudioUnit, &flags, &timeStamp, mConnection.sourceOutputNumber,
                           frames, &list);
}
