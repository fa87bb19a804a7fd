// Stream format helpers.
#include "CAStreamBasicDescription.h"

#include <cstring>

CAStreamBasicDescription::CAStreamBasicDescription()
{
    // The cast to the plain struct keeps the clear to the base's own fields, mReserved included. A
    // format left this way fails IsValid(), since its rate and channel count are zero.
    std::memset(static_cast<AudioStreamBasicDescription*>(this), 0, sizeof(AudioStreamBasicDescription));
}

CAStreamBasicDescription::CAStreamBasicDescription(const AudioStreamBasicDescription& description)
    : AudioStreamBasicDescription(description)
{}

CAStreamBasicDescription CAStreamBasicDescription::canonical(Float64 sampleRate, UInt32 channels)
{
    CAStreamBasicDescription format;
    format.mSampleRate = sampleRate;
    format.mFormatID = kAudioFormatLinearPCM;
    format.mFormatFlags =
        kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked | kAudioFormatFlagIsNonInterleaved;
    // Non-interleaved buffers hold one channel each, so a frame is 32 / 8 = 4 bytes whatever the
    // channel count; stereo does not make it 8.
    format.mBytesPerPacket = 4;
    format.mFramesPerPacket = 1;
    format.mBytesPerFrame = 4;
    format.mChannelsPerFrame = channels;
    format.mBitsPerChannel = 32;
    return format;
}

bool CAStreamBasicDescription::IsValid() const
{
    // Interleaved stereo at 32 bits needs frames of at least 2 * 4 = 8 bytes, non-interleaved only
    // 4. Zero bits would bring that minimum down to 0, hence the last test.
    return mFormatID == kAudioFormatLinearPCM && mSampleRate > 0.0 && mChannelsPerFrame > 0 &&
           mBytesPerFrame >= NumberInterleavedChannels() * (mBitsPerChannel / 8) && mBitsPerChannel > 0;
}

bool CAStreamBasicDescription::operator==(const AudioStreamBasicDescription& other) const
{
    // mReserved is left out, so formats that differ only there are equal. Rates must match
    // exactly, with no tolerance.
    return mSampleRate == other.mSampleRate && mFormatID == other.mFormatID &&
           mFormatFlags == other.mFormatFlags && mBytesPerPacket == other.mBytesPerPacket &&
           mFramesPerPacket == other.mFramesPerPacket && mBytesPerFrame == other.mBytesPerFrame &&
           mChannelsPerFrame == other.mChannelsPerFrame && mBitsPerChannel == other.mBitsPerChannel;
}
