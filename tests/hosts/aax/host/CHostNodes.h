// The host's transport and MIDI nodes, with values a test sets (unset ones answer an error).
#pragma once

#include "AAX_IMIDINode.h"
#include "AAX_ITransport.h"

#include <optional>
#include <vector>

namespace TarsisAaxHost {

class CHostTransport : public AAX_ITransport
{
public:
    AAX_Result GetCurrentTempo(double* beatsPerMinute) const override;
    AAX_Result GetCurrentMeter(int32_t* numerator, int32_t* denominator) const override;
    AAX_Result IsTransportPlaying(bool* isPlaying) const override;
    AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const override;

    std::optional<double> mTempo;
    std::optional<std::pair<int32_t, int32_t>> mMeter;
    std::optional<bool> mPlaying;
    std::optional<int64_t> mSamplePosition;
};

// A MIDI node of local-input type (packets set by the test) or the transport node.
class CHostMidiNode : public AAX_IMIDINode
{
public:
    explicit CHostMidiNode(AAX_ITransport* transport = nullptr) : mTransport(transport) {}

    AAX_CMidiStream* GetNodeBuffer() override;
    AAX_ITransport* GetTransport() override { return mTransport; }

    std::vector<AAX_CMidiPacket> mPackets;

private:
    AAX_ITransport* mTransport;
    AAX_CMidiStream mStream;
};

}   // namespace TarsisAaxHost
