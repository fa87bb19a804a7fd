// An input or output element: its stream format and its buffer list.
#pragma once

#include "AUBufferList.h"
#include "AUElement.h"

class AUIOElement : public AUElement
{
public:
    // Starts with 44100 Hz stereo float, non-interleaved.
    explicit AUIOElement(AUBase* audioUnit);

    const CAStreamBasicDescription& GetStreamFormat() const { return mStreamFormat; }
    // Stores a valid format and reallocates the buffers for the unit's maximum frame count;
    // -10868 for a format that is not valid linear PCM.
    virtual OSStatus SetStreamFormat(const CAStreamBasicDescription& format);
    UInt32 NumberChannels() const { return mStreamFormat.NumberChannels(); }
    void AllocateBuffer(UInt32 frames) { mBuffers.Allocate(mStreamFormat, frames); }
    AudioBufferList& GetBufferList() { return mBuffers.GetBufferList(); }
    // Channel data of the current buffer list (non-interleaved); null outside the list.
    float* GetChannelData(UInt32 channel);

protected:
    CAStreamBasicDescription mStreamFormat;
    AUBufferList mBuffers;
};
