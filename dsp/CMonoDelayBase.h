// Ring-buffer delay line with a delay in samples or milliseconds that follows sample-rate changes.
#pragma once

#include "CDspBaseObject.h"

#include <cstdint>

namespace DSP {
namespace DELAY {

// The ring is the first 2 x delay floats of the buffer. The write position starts at the buffer start
// and the read position delay floats later; both move one float per sample and wrap at the ring end,
// so a sample written now is read again after exactly delay samples.
//
// The buffer is allocated for the largest delay seen so far and is kept (with its contents) when the
// delay shrinks; a longer delay gets a new zeroed buffer. Delay and rate changes run on the main
// thread and may allocate, so the owner must not change them while the line is being processed.
// A line that has never been given a delay of at least one sample has no buffer and passes its
// input through unchanged.
class CMonoDelayBase : public CDspBaseObject
{
public:
    CMonoDelayBase() = default;
    ~CMonoDelayBase() override;
    CMonoDelayBase(const CMonoDelayBase&) = delete;
    CMonoDelayBase& operator=(const CMonoDelayBase&) = delete;

    // A rate of 0 is ignored. Otherwise the delay in samples is scaled by new rate / old rate
    // (truncated), which allocates a larger, silent buffer when it grows.
    void setSampleRate(float rate) override;
    // Zeroes the whole buffer; the positions stay where they are.
    void reset() override;

    // delay = trunc(ms x rate x 0.001) + 1 samples.
    virtual void setDelay_ms(float ms);
    // Negative requests are taken as 0. Positions restart at the buffer start.
    virtual void setDelay_Samples(long n);
    virtual long getDelayTimeSamples();
    // The delay as whole milliseconds (truncated).
    virtual int64_t getDelaytimeMS();

    // A computed delay truncated to whole samples; NaN and negative values give 0 and values beyond
    // what a buffer can hold are capped (such a delay is then refused by the allocation).
    static long truncateToSamples(double samples);

protected:
    // Writes x, reads the delayed sample and advances both positions; audio thread.
    float step(float x)
    {
        if (mBuffer == nullptr)
            return x;
        *mWritePosition = x;
        const float delayed = *mReadPosition;
        if (++mWritePosition >= mRingEnd)
            mWritePosition = mBuffer;
        if (++mReadPosition >= mRingEnd)
            mReadPosition = mBuffer;
        return delayed;
    }

    // n samples through step(), in runs copied whole: in and out are one buffer or do not overlap.
    void stepBlock(const float* in, float* out, long n);

    float* mBuffer = nullptr;          // owned; 2 x largest delay + 1 floats
    float* mReadPosition = nullptr;    // next sample to read
    float* mWritePosition = nullptr;   // next sample to write
    float* mRingEnd = nullptr;         // buffer + 2 x delay
    int64_t mAllocatedLength = 0;      // floats in the buffer
    int64_t mDelay = 0;                // current delay in samples
    int64_t mLargestDelay = 0;         // decides when the buffer must grow
    float mDelayMs = 0.0f;             // last value given to setDelay_ms
};

}   // namespace DELAY
}   // namespace DSP
