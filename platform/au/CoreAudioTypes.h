// Audio data types shared by hosts and Audio Units: stream formats, buffers, time stamps.
#pragma once

#include "MacTypes.h"

struct AudioStreamBasicDescription
{
    Float64 mSampleRate;
    UInt32 mFormatID;
    UInt32 mFormatFlags;
    UInt32 mBytesPerPacket;
    UInt32 mFramesPerPacket;
    UInt32 mBytesPerFrame;
    UInt32 mChannelsPerFrame;
    UInt32 mBitsPerChannel;
    UInt32 mReserved;
};

enum : UInt32
{
    kAudioFormatLinearPCM = makeFourCharCode("lpcm"),
    kAudioFormatFlagIsFloat = 1u << 0,
    kAudioFormatFlagIsPacked = 1u << 3,
    kAudioFormatFlagIsNonInterleaved = 1u << 5,
};

struct AudioBuffer
{
    UInt32 mNumberChannels;
    UInt32 mDataByteSize;
    void* mData;
};

// Variable length: mNumberBuffers entries follow in mBuffers (the array is declared with one).
struct AudioBufferList
{
    UInt32 mNumberBuffers;
    AudioBuffer mBuffers[1];
};

// Bytes an AudioBufferList of bufferCount buffers takes.
constexpr UInt32 audioBufferListSize(UInt32 bufferCount)
{
    return UInt32(sizeof(AudioBufferList) + (bufferCount > 0 ? bufferCount - 1 : 0) * sizeof(AudioBuffer));
}

enum : UInt32
{
    kAudioTimeStampSampleTimeValid = 1u << 0,
    kAudioTimeStampHostTimeValid = 1u << 1,
};

struct AudioTimeStamp
{
    Float64 mSampleTime;
    UInt64 mHostTime;
    Float64 mRateScalar;
    UInt32 mFlags;
    UInt32 mReserved;
};
