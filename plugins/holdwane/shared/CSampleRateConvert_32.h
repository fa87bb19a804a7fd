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
    // Fills the history from position 4 (filtered when decimating) and answers the output count.
    int prepareBlock(const float* in, int k);
    float interpolate(double position) const;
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
