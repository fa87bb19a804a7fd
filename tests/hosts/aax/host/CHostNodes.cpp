// CHostTransport and CHostMidiNode.
#include "CHostNodes.h"

namespace TarsisAaxHost {

// Hands the transport values and MIDI packets set by a test to the plug-in. Each transport getter
// writes only when its value is set and its pointers are not null; otherwise it answers an error
// and leaves the outputs untouched.
AAX_Result CHostTransport::GetCurrentTempo(double* beatsPerMinute) const
{
    if (!mTempo || !beatsPerMinute) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *beatsPerMinute = *mTempo;
    return AAX_SUCCESS;
}

AAX_Result CHostTransport::GetCurrentMeter(int32_t* numerator, int32_t* denominator) const
{
    if (!mMeter || !numerator || !denominator) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *numerator = mMeter->first;
    *denominator = mMeter->second;
    return AAX_SUCCESS;
}

AAX_Result CHostTransport::IsTransportPlaying(bool* isPlaying) const
{
    if (!mPlaying || !isPlaying) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *isPlaying = *mPlaying;
    return AAX_SUCCESS;
}

AAX_Result CHostTransport::GetCurrentNativeSampleLocation(int64_t* sampleLocation) const
{
    if (!mSamplePosition || !sampleLocation) {
        return AAX_ERROR_NULL_OBJECT;
    }
    *sampleLocation = *mSamplePosition;
    return AAX_SUCCESS;
}

AAX_CMidiStream* CHostMidiNode::GetNodeBuffer()
{
    // The stream borrows the vector's memory and is refreshed only here. Adding packets afterwards
    // may move that memory, so the buffer must be fetched again.
    mStream.mBufferSize = static_cast<uint32_t>(mPackets.size());
    mStream.mBuffer = mPackets.empty() ? nullptr : mPackets.data();
    return &mStream;
}

}   // namespace TarsisAaxHost
