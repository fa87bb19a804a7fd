// Input and output element formats and buffers.
#include "AUIOElement.h"

#include "AUBase.h"

// Couples an element's format to its buffers: a valid format is stored before AllocateBuffer,
// which reads it, and a rejected one changes nothing.
AUIOElement::AUIOElement(AUBase* audioUnit)
    : AUElement(audioUnit), mStreamFormat(CAStreamBasicDescription::canonical(44100.0, 2))
{}

OSStatus AUIOElement::SetStreamFormat(const CAStreamBasicDescription& format)
{
    if (!format.IsValid()) {
        return kAudioUnitErr_FormatNotSupported;
    }
    mStreamFormat = format;
    AllocateBuffer(GetAudioUnit()->GetMaxFramesPerSlice());
    return noErr;
}

float* AUIOElement::GetChannelData(UInt32 channel)
{
    AudioBufferList& list = GetBufferList();
    // Before the first allocation the zeroed list has no buffers, so channel 0 is null too.
    if (channel >= list.mNumberBuffers) {
        return nullptr;
    }
    return static_cast<float*>(list.mBuffers[channel].mData);
}
