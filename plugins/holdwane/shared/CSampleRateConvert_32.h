// One channel, one direction of the fixed-rate sample-rate converter.
#pragma once

#include "CBiQuad_32.h"

#include <memory>

namespace libFX {

// Converts blocks from a source rate to a destination rate: a low-pass when decimating, then a
// four-sample Catmull-Rom interpolator at a fractional read position. Converting into the FIFO
// ring (convertIntoRing + readFromRing) turns the varying count per block into a fixed one.
//
// setRates and setBlockSizes allocate and run on the main thread while no block is converted;
// the convert and read calls run on the audio thread and never allocate. Until setBlockSizes has
// sized its buffers the converter is not ready, and its owner copies instead.
class CSampleRateConvert_32
{
public:
    CSampleRateConvert_32();
    virtual ~CSampleRateConvert_32();
    CSampleRateConvert_32(const CSampleRateConvert_32&) = delete;
    CSampleRateConvert_32& operator=(const CSampleRateConvert_32&) = delete;

    // Stores the rates, redesigns the filter, sets step = source / destination and restarts the
    // read position at 2.0; the converter is not ready until its buffers are sized again.
    void setRates(float sourceRate, float destinationRate);
    // Sizes the history (input block + 10) and the ring (output block + 2d + 2,
    // d = trunc(destination rate / 12000 + 0.5)), zeroes them and the filter state; ready when
    // both buffers exist. A buffer is reallocated only when it must grow.
    void setBlockSizes(int inputBlock, int outputBlock);
    // Zeroes the history, the ring and the filter state and puts the ring pointers back to their
    // start; rates, read position and filter coefficients stay. Never allocates.
    void clearSignal();

    // Converts k input samples (at most the input block) and writes the outputs to out, at most
    // outCapacity of them; returns the count produced.
    int convertBlock(const float* in, int k, float* out, int outCapacity);
    // The same, writing the outputs into the ring at its write pointer.
    int convertIntoRing(const float* in, int k);
    // Reads n samples from the ring at its read pointer.
    void readFromRing(float* out, int n);

    // convertBlock and convertIntoRing for two channels whose converters were set alike (the
    // channels of one tool): their low-passes run in one pass, which nearly halves their cost.
    // Converters in different states are converted one after the other. The same results either way.
    static int convertPair(CSampleRateConvert_32& first, CSampleRateConvert_32& second, const float* firstIn,
                           const float* secondIn, float* firstOut, float* secondOut, int k, int outCapacity);
    static int convertPairIntoRing(CSampleRateConvert_32& first, CSampleRateConvert_32& second,
                                   const float* firstIn, const float* secondIn, int k);

    bool isReady() const { return mReady; }
    bool hasEqualRates() const { return mSourceRate == mDestinationRate; }
    float getSourceRate() const { return mSourceRate; }
    float getDestinationRate() const { return mDestinationRate; }
    double getStep() const { return mStep; }
    double getReadPosition() const { return mReadPosition; }
    int getRingLead() const { return mRingLead; }
    int getInputBlockSize() const { return mInputBlockSize; }
    const CBiQuad_32& getFilter() const { return *mFilter; }

private:
    // Converts k input samples of one converter, or of a pair (second not null, canPair), into
    // the output arrays (at most outCapacity outputs; answers how many) or, without them, into the
    // rings (answers the count).
    static int convert(CSampleRateConvert_32& first, CSampleRateConvert_32* second, const float* firstIn,
                       const float* secondIn, int k, float* firstOut, float* secondOut, int outCapacity);
    // Interpolates the block's first count outputs into the arrays, or the rings.
    static void writeOutputs(CSampleRateConvert_32& first, CSampleRateConvert_32* second, int count,
                             float* firstOut, float* secondOut);
    // The number of outputs the k samples in the history give.
    int outputCount(int k) const;
    // Whether two converters can take one pass for both (same rates, block, position and ring).
    static bool canPair(const CSampleRateConvert_32& first, const CSampleRateConvert_32& second);
    void finishBlock(int k, int count);
    // Keeps the buffer when it holds length floats already, else replaces it; false when that fails.
    static bool growBuffer(std::unique_ptr<float[]>& buffer, int& capacity, int length);

    bool mReady = false;
    float mSourceRate = 44100.0f;
    float mDestinationRate = 44100.0f;
    double mStep = 1.0;
    double mReadPosition = 2.0;
    std::unique_ptr<float[]> mHistory;
    std::unique_ptr<float[]> mRing;
    int mRingLength = 0;
    int mRingCapacity = 0;
    int mHistoryCapacity = 0;
    int mWritePointer = 0;
    int mReadPointer = 0;
    int mHistoryLength = 0;
    int mInputBlockSize = 0;
    int mOutputBlockSize = 0;
    int mRingLead = 0;
    std::unique_ptr<CBiQuad_32> mFilter;
};

}   // namespace libFX
