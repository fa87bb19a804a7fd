// Block conversion of one channel: filter, Catmull-Rom interpolation, history carry-over and ring.
#include "CSampleRateConvert_32.h"

#include "CatmullRomInterpolation.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace libFX {

namespace {

// Turns blocks at one sample rate into samples at another, for one converter or for two in step. A
// block lands in the history buffer behind the last four samples of the block before, low-passed
// first when the rate falls; outputs are then interpolated at read positions mStep apart and go to
// the caller or into the ring that readFromRing empties. setRates has to come before
// setBlockSizes, because the ring is sized from the destination rate and only setBlockSizes makes
// the converter ready again.
constexpr int kHistorySamples = 4;
constexpr int kHistoryPadding = 10;

// Filters the blocks of two channels, each with its own low-pass, as filterBlock does: in one loop
// when neither fades, so the two recursions run side by side, which nearly halves their cost.
void filterPair(CBiQuad_32& first, CBiQuad_32& second, const float* firstIn, const float* secondIn,
                float* firstOut, float* secondOut, int k)
{
    // The joint loop knows nothing of a cross-fade, so a pending one sends both channels through
    // filterBlock, which runs it and clears the flag.
    if (first.isCrossFadePending() || second.isCrossFadePending()) {
        first.filterBlock(firstIn, firstOut, k);
        second.filterBlock(secondIn, secondOut, k);
        return;
    }
    CBiQuad_32::Recursion a = first.takeRecursion();
    CBiQuad_32::Recursion b = second.takeRecursion();
    for (int n = 0; n < k; ++n) {
        firstOut[n] = a.step(firstIn[n]);
        secondOut[n] = b.step(secondIn[n]);
    }
    first.giveRecursion(a);
    second.giveRecursion(b);
    first.settleState();
    second.settleState();
}

}   // namespace

CSampleRateConvert_32::CSampleRateConvert_32() : mFilter(std::make_unique<CBiQuad_32>())
{
    mFilter->design(mSourceRate, mDestinationRate);
}

CSampleRateConvert_32::~CSampleRateConvert_32() = default;

// Leaves the converter not ready: conversions answer 0 until setBlockSizes has run for the new
// rate.
void CSampleRateConvert_32::setRates(float sourceRate, float destinationRate)
{
    mReady = false;
    mSourceRate = sourceRate;
    mDestinationRate = destinationRate;
    mFilter->design(sourceRate, destinationRate);
    mStep = static_cast<double>(sourceRate) / static_cast<double>(destinationRate);
    // Position 2 has two history samples before it and, at index 3, one after it; all four are
    // zero at the start.
    mReadPosition = 2.0;
}

void CSampleRateConvert_32::setBlockSizes(int inputBlock, int outputBlock)
{
    mReady = false;
    mInputBlockSize = std::max(inputBlock, 0);
    mOutputBlockSize = std::max(outputBlock, 0);
    mHistoryLength = mInputBlockSize + kHistoryPadding;
    // The destination rate in units of 12000, rounded: 48000 gives d = 4, so an output block of
    // 512 gets a ring of 522 samples and a write lead of 5.
    const int d = static_cast<int>(mDestinationRate / 12000.0f + 0.5f);
    mRingLength = mOutputBlockSize + 2 * d + 2;
    mRingLead = d + 1;
    // Spare room after the ring, as long as the ring, for the outputs that run past its end.
    if (!growBuffer(mRing, mRingCapacity, 2 * mRingLength) ||
        !growBuffer(mHistory, mHistoryCapacity, mHistoryLength)) {
        return;
    }
    clearSignal();
    mReady = true;
}

// Only ever grows, and a new buffer is neither filled nor given the old contents, so clearSignal
// has to follow. On failure the old buffer is gone too and the capacity is 0, which makes the next
// call try again.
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
        // Writing starts mRingLead samples ahead of reading, so the first samples read are that
        // many zeros.
        mWritePointer = mRingLead % std::max(mRingLength, 1);
    }
    if (mHistory) {
        std::fill(mHistory.get(), mHistory.get() + mHistoryCapacity, 0.0f);
    }
    // The low-pass state too: a reset that kept it would let the old signal ring out.
    mFilter->clearState();
}

// Counts the read positions up to and including k + 1. The newest sample sits at index k + 3, so
// two samples still follow the last position for the interpolation. With k = 4, position 2 and
// step 0.5 that is 3 / 0.5 + 1 = 7 outputs, at 2, 2.5 and so on to 5.
int CSampleRateConvert_32::outputCount(int k) const
{
    const double count = std::trunc((k + 1 - mReadPosition) / mStep + 1.0);
    return count > 0.0 ? static_cast<int>(count) : 0;
}

// Two converters share one loop only if the first one's positions, step and write index hold for
// both. The exact comparison of the read positions works because equal block sequences put them
// through the same arithmetic. Read pointers may differ, as conversion does not use them.
bool CSampleRateConvert_32::canPair(const CSampleRateConvert_32& first, const CSampleRateConvert_32& second)
{
    return first.mReady && second.mReady && first.mSourceRate == second.mSourceRate &&
           first.mDestinationRate == second.mDestinationRate && first.mReadPosition == second.mReadPosition &&
           first.mInputBlockSize == second.mInputBlockSize && first.mRingLength == second.mRingLength &&
           first.mWritePointer == second.mWritePointer;
}

// The callers have checked readiness and pointers. A null firstOut selects the rings, a null
// second a single channel.
int CSampleRateConvert_32::convert(CSampleRateConvert_32& first, CSampleRateConvert_32* second,
                                   const float* firstIn, const float* secondIn, int k, float* firstOut,
                                   float* secondOut, int outCapacity)
{
    // Input beyond the configured block size is dropped, as the history buffer has no room for it.
    k = std::clamp(k, 0, first.mInputBlockSize);
    float* firstBlock = first.mHistory.get() + kHistorySamples;
    float* secondBlock = second ? second->mHistory.get() + kHistorySamples : nullptr;
    const int count = first.outputCount(k);
    // Outputs beyond the capacity are left out, yet finishBlock still advances by the full count,
    // so the read position stays in step with the input.
    const int total = firstOut ? std::min(count, outCapacity) : count;
    const bool decimates = first.mSourceRate > first.mDestinationRate;
    if (!decimates) {
        std::copy(firstIn, firstIn + k, firstBlock);
        if (second) {
            std::copy(secondIn, secondIn + k, secondBlock);
        }
    } else if (second) {
        filterPair(*first.mFilter, *second->mFilter, firstIn, secondIn, firstBlock, secondBlock, k);
    } else {
        first.mFilter->filterBlock(firstIn, firstBlock, k);
    }
    writeOutputs(first, second, total, firstOut, secondOut);
    first.finishBlock(k, count);
    if (second) {
        second->finishBlock(k, count);
    }
    return firstOut ? total : count;
}

void CSampleRateConvert_32::writeOutputs(CSampleRateConvert_32& first, CSampleRateConvert_32* second,
                                         int count, float* firstOut, float* secondOut)
{
    const float* secondHistory = second ? second->mHistory.get() : nullptr;
    if (firstOut) {
        interpolateCatmullRom(first.mHistory.get(), secondHistory, first.mReadPosition, first.mStep, 0, count,
                              firstOut, secondOut);
        return;
    }
    // Into the rings from the write pointer on, past the ring's end into its spare room (as long as
    // the ring again) where it must be; what went there is then moved to the ring's start. A block
    // gives about one ring's worth, so this is one piece. A second converter of a pair has its
    // write pointer where the first has (canPair).
    for (int done = 0; done < count;) {
        const int piece = std::min(count - done, first.mRingLength);
        // Kept in a local because the loop below moves the first converter's write pointer before
        // the second one's turn.
        const int at = first.mWritePointer;
        interpolateCatmullRom(first.mHistory.get(), secondHistory, first.mReadPosition, first.mStep, done,
                              piece, first.mRing.get() + at, second ? second->mRing.get() + at : nullptr);
        done += piece;
        for (CSampleRateConvert_32* converter : {&first, second}) {
            if (converter == nullptr) {
                continue;
            }
            const int length = converter->mRingLength;
            float* ring = converter->mRing.get();
            // With a ring of 522, at = 500 and a piece of 100, indices 522 to 599 move to 0 to 77
            // and the write pointer becomes 78.
            if (at + piece > length) {
                std::copy(ring + length, ring + at + piece, ring);
            }
            converter->mWritePointer = (at + piece) % length;
        }
    }
}

void CSampleRateConvert_32::finishBlock(int k, int count)
{
    // Rebased to the shifted history: in the example of outputCount, 2 - 4 + 7 x 0.5 = 1.5. The
    // result stays above 1, so a sample before the read position is still there.
    mReadPosition = mReadPosition - k + count * mStep;
    // The last four samples of this block are the next block's history.
    float* history = mHistory.get();
    // Ascending order matters when k is below 4 and the ranges overlap: each sample is read before
    // it is overwritten. With k = 0 nothing changes.
    for (int i = 0; i < kHistorySamples; ++i) {
        history[i] = history[k + i];
    }
}

int CSampleRateConvert_32::convertBlock(const float* in, int k, float* out, int outCapacity)
{
    if (!mReady || !in || !out) {
        return 0;
    }
    return convert(*this, nullptr, in, nullptr, k, out, nullptr, outCapacity);
}

int CSampleRateConvert_32::convertIntoRing(const float* in, int k)
{
    if (!mReady || !in) {
        return 0;
    }
    return convert(*this, nullptr, in, nullptr, k, nullptr, nullptr, 0);
}

int CSampleRateConvert_32::convertPair(CSampleRateConvert_32& first, CSampleRateConvert_32& second,
                                       const float* firstIn, const float* secondIn, float* firstOut,
                                       float* secondOut, int k, int outCapacity)
{
    // Converters out of step, or a null pointer, fall back to two separate conversions; the count
    // answered is then the first one's alone.
    if (!canPair(first, second) || !firstIn || !secondIn || !firstOut || !secondOut) {
        const int count = first.convertBlock(firstIn, k, firstOut, outCapacity);
        second.convertBlock(secondIn, k, secondOut, outCapacity);
        return count;
    }
    return convert(first, &second, firstIn, secondIn, k, firstOut, secondOut, outCapacity);
}

int CSampleRateConvert_32::convertPairIntoRing(CSampleRateConvert_32& first, CSampleRateConvert_32& second,
                                               const float* firstIn, const float* secondIn, int k)
{
    if (!canPair(first, second) || !firstIn || !secondIn) {
        const int count = first.convertIntoRing(firstIn, k);
        second.convertIntoRing(secondIn, k);
        return count;
    }
    return convert(first, &second, firstIn, secondIn, k, nullptr, nullptr, 0);
}

// Copies up to the ring's end and goes on from its start: with a ring of 522, a read pointer of
// 500 and n = 64, the pieces are 22 and 42. The read pointer is not compared with the write
// pointer, so the caller has to read on average as many samples as it converts. When not ready,
// out stays untouched.
void CSampleRateConvert_32::readFromRing(float* out, int n)
{
    if (!mReady || !out) {
        return;
    }
    for (int done = 0; done < n;) {
        const int piece = std::min(n - done, mRingLength - mReadPointer);
        std::copy(mRing.get() + mReadPointer, mRing.get() + mReadPointer + piece, out + done);
        done += piece;
        mReadPointer += piece;
        if (mReadPointer >= mRingLength) {
            mReadPointer = 0;
        }
    }
}

}   // namespace libFX
