// A stream format with the helpers the Audio Unit classes use.
#pragma once

#include "CoreAudioTypes.h"

class CAStreamBasicDescription : public AudioStreamBasicDescription
{
public:
    CAStreamBasicDescription();   // all zero
    CAStreamBasicDescription(const AudioStreamBasicDescription& description);

    // 32-bit float, packed, non-interleaved linear PCM at the rate with the channel count.
    static CAStreamBasicDescription canonical(Float64 sampleRate, UInt32 channels);

    UInt32 NumberChannels() const { return mChannelsPerFrame; }
    bool IsInterleaved() const { return (mFormatFlags & kAudioFormatFlagIsNonInterleaved) == 0; }
    // Buffers a buffer list of this format has: one per channel, or one when interleaved.
    UInt32 NumberChannelStreams() const { return IsInterleaved() ? 1 : mChannelsPerFrame; }
    // Channels in each of those buffers.
    UInt32 NumberInterleavedChannels() const { return IsInterleaved() ? mChannelsPerFrame : 1; }
    // Linear PCM with a rate above zero, at least one channel and a frame size that holds them.
    bool IsValid() const;
    bool operator==(const AudioStreamBasicDescription& other) const;
};
