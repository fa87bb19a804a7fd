// Block conversion of one channel: filter, Catmull-Rom interpolation, history carry-over and ring.
#include "CSampleRateConvert_32.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace libFX {

namespace {

constexpr int kHistorySamples = 4;
constexpr int kHistoryPadding = 10;

}   // namespace

CSampleRateConvert_32::CSampleRateConvert_32() : mFilter(std::make_unique<CBiQuad_32>())
{
    mFilter->design(mSourceRate, mDestinationRate);
}

CSampleRateConvert_32::~CSampleRateConvert_32() = default;

void CSampleRateConvert_32::setRates(float sourceRate, float destinationRate)
{
    mReady = false;
    mSourceRate = sourceRate;
    mDestinationRate = destinationRate;
    mFilter->design(sourceRate, destinationRate);
    mStep = static_cast<double>(sourceRate) / static_cast<double>(destinationRate);
    mReadPosition = 2.0;
}

void CSampleRateConvert_32::setBlockSizes(int inputBlock, int outputBlock)
{
    mReady = false;
    mInputBlockSize = std::max(inputBlock, 0);
    mOutputBlockSize = std::max(outputBlock, 0);
    mHistoryLength = mInputBlockSize + kHistoryPadding;
    const int d = static_cast<int>(mDestinationRate / 12000.0f + 0.5f);
    mRingLength = mOutputBlockSize + 2 * d + 2;
    mRingLead = d + 1;
    if (!growBuffer(mRing, mRingCapacity, mRingLength) ||
        !growBuffer(mHistory, mHistoryCapacity, mHistoryLength)) {
        return;
    }
    clearSignal();
    mReady = true;
}

bool CSampleRateConvert_32::growBuffer(std::unique_ptr<float[]>& buffer, int& capacity, int length)
{
    if (buffer && capacity >= length) {
        return true;
    }
    buffer.reset(new (std::nothrow) float[static_cast<size_t>(length)]);
    capacity = buffer ? length : 0;
    return buffer != nullptr;
}

void CSampleRateConvert_32::clearSignal()
{
    if (mRing) {
        std::fill(mRing.get(), mRing.get() + mRingCapacity, 0.0f);
        mReadPointer = 0;
        mWritePointer = mRingLead % std::max(mRingLength, 1);
    }
    if (mHistory) {
        std::fill(mHistory.get(), mHistory.get() + mHistoryCapacity, 0.0f);
    }
    // The low-pass state too: a reset that kept it would let the old signal ring out.
    mFilter->clearState();
}

int CSampleRateConvert_32::prepareBlock(const float* in, int k)
{
    float* block = mHistory.get() + kHistorySamples;
    if (mSourceRate > mDestinationRate) {
        mFilter->filterBlock(in, block, k);
    } else {
        std::copy(in, in + k, block);
    }
    const double count = std::trunc((k + 1 - mReadPosition) / mStep + 1.0);
    return count > 0.0 ? static_cast<int>(count) : 0;
}

float CSampleRateConvert_32::interpolate(double position) const
{
    const int i = static_cast<int>(position);
    const float t = static_cast<float>(position - i);
    const float* h = mHistory.get();
    const float y0 = h[i - 1];
    const float y1 = h[i];
    const float y2 = h[i + 1];
    const float y3 = h[i + 2];
    // Catmull-Rom cubic through the four samples.
    return y1 + t * (0.5f * (y2 - y0) +
                     t * ((y0 + 2.0f * y2) + 0.5f * (t * (3.0f * (y1 - y2) - y0 + y3) - (5.0f * y1 + y3))));
}

void CSampleRateConvert_32::finishBlock(int k, int count)
{
    mReadPosition = mReadPosition - k + count * mStep;
    // The last four samples of this block are the next block's history.
    std::copy(mHistory.get() + k, mHistory.get() + k + kHistorySamples, mHistory.get());
}

int CSampleRateConvert_32::convertBlock(const float* in, int k, float* out, int outCapacity)
{
    if (!mReady || !in || !out) {
        return 0;
    }
    k = std::clamp(k, 0, mInputBlockSize);
    const int count = prepareBlock(in, k);
    const int written = std::min(count, outCapacity);
    double position = mReadPosition;
    for (int j = 0; j < written; ++j) {
        out[j] = interpolate(position);
        position += mStep;
    }
    finishBlock(k, count);
    return written;
}

int CSampleRateConvert_32::convertIntoRing(const float* in, int k)
{
    if (!mReady || !in) {
        return 0;
    }
    k = std::clamp(k, 0, mInputBlockSize);
    const int count = prepareBlock(in, k);
    double position = mReadPosition;
    float* ring = mRing.get();
    for (int j = 0; j < count; ++j) {
        ring[mWritePointer] = interpolate(position);
        position += mStep;
        if (++mWritePointer >= mRingLength) {
            mWritePointer = 0;
        }
    }
    finishBlock(k, count);
    return count;
}

void CSampleRateConvert_32::readFromRing(float* out, int n)
{
    if (!mReady || !out) {
        return;
    }
    const float* ring = mRing.get();
    for (int j = 0; j < n; ++j) {
        out[j] = ring[mReadPointer];
        if (++mReadPointer >= mRingLength) {
            mReadPointer = 0;
        }
    }
}

}   // namespace libFX
