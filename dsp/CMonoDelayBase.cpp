// Delay setting, reallocation and sample-rate following of the ring-buffer delay line.
#include "CMonoDelayBase.h"

#include "DspMemory.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace DSP {
namespace DELAY {

CMonoDelayBase::~CMonoDelayBase()
{
    MEMORY::freeBuffer(mBuffer);
}

void CMonoDelayBase::setSampleRate(float rate)
{
    if (rate == 0.0f)
        return;
    const float ratio = rate / mSampleRate;
    mSampleRate = rate;
    setDelay_Samples(truncateToSamples(static_cast<float>(mDelay) * ratio));
}

void CMonoDelayBase::reset()
{
    MEMORY::clearBuffer(mBuffer, static_cast<long>(mAllocatedLength));
}

void CMonoDelayBase::setDelay_ms(float ms)
{
    mDelayMs = ms;
    const float product = ms * mSampleRate;
    setDelay_Samples(truncateToSamples(product * 0.001) + 1);
}

void CMonoDelayBase::setDelay_Samples(long n)
{
    // A negative delay would put the read position before the buffer.
    if (n < 0)
        n = 0;
    if (n > mLargestDelay) {
        // The new, longer line starts from silence; the old contents are discarded.
        float* grown = MEMORY::getEmptyBufferFloat(2 * n + 1);
        if (grown == nullptr)
            return;   // too long for the allocator: the line keeps its current delay
        MEMORY::freeBuffer(mBuffer);
        mBuffer = grown;
        mAllocatedLength = 2 * static_cast<int64_t>(n) + 1;
        mLargestDelay = n;
    }
    mDelay = n;
    if (mBuffer == nullptr)
        return;   // delay 0 before any buffer: the line passes its input through
    mWritePosition = mBuffer;
    mReadPosition = mBuffer + n;
    mRingEnd = mBuffer + 2 * n;
}

void CMonoDelayBase::stepBlock(const float* in, float* out, long n)
{
    if (mBuffer == nullptr || mDelay == 0) {
        // No line, or one of length 0: every sample comes out as it went in.
        if (in != out && n > 0) {
            std::memmove(out, in, sizeof(float) * static_cast<size_t>(n));
        }
        if (mBuffer != nullptr && n > 0) {
            mBuffer[0] = in[n - 1];   // where a line of length 0 keeps its last sample
            mWritePosition = mReadPosition = mBuffer;
        }
        return;
    }
    // Runs end where either position wraps and never exceed the delay, so the run written and the
    // run read are apart: the input is taken into the ring before the output is written.
    while (n > 0) {
        const long run = std::min({n, static_cast<long>(mRingEnd - mWritePosition),
                                   static_cast<long>(mRingEnd - mReadPosition), static_cast<long>(mDelay)});
        std::memcpy(mWritePosition, in, sizeof(float) * static_cast<size_t>(run));
        std::memcpy(out, mReadPosition, sizeof(float) * static_cast<size_t>(run));
        mWritePosition += run;
        mReadPosition += run;
        if (mWritePosition >= mRingEnd)
            mWritePosition = mBuffer;
        if (mReadPosition >= mRingEnd)
            mReadPosition = mBuffer;
        in += run;
        out += run;
        n -= run;
    }
}

long CMonoDelayBase::truncateToSamples(double samples)
{
    // Converting a NaN or an out-of-range value to an integer is undefined, so both are caught first.
    constexpr double kLargest = static_cast<double>(INT_MAX);
    if (!(samples > 0.0))
        return 0;
    if (samples >= kLargest)
        return INT_MAX;
    return static_cast<long>(samples);
}

long CMonoDelayBase::getDelayTimeSamples()
{
    return static_cast<long>(mDelay);
}

int64_t CMonoDelayBase::getDelaytimeMS()
{
    return static_cast<int64_t>(static_cast<float>(mDelay) / mSampleRate * 1000.0f);
}

}   // namespace DELAY
}   // namespace DSP
