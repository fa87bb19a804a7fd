// The interface of consumers of a data stream of samples.
#pragma once

namespace Meruv {

class CDataStream;

// Told by a data stream each time it has gathered a block of samples. The thread is the
// stream's; a consumer that draws must hand the block on without touching views.
class CDataStreamCallback
{
public:
    virtual ~CDataStreamCallback() = default;
    virtual void dataStreamThresholdReached(CDataStream* stream, float* samples, long count) = 0;
};

}   // namespace Meruv
