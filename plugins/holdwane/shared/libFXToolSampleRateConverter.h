// Runs an engine at a fixed inner rate (44100 Hz unless set) whatever rate the host runs at.
#pragma once

#include "CNChannelBuffer.h"
#include "CSampleRateConvert_32.h"

#include <memory>

namespace libFX {

// Call order per host block, on the audio thread: processForward(in, n) converts the host block
// into channels 0..C-1 of the channel buffers and answers the inner frame count m; the engine then
// processes m frames from channels 0..C-1 into channels C..2C-1; processBackward(out) converts them
// back into exactly n host frames. At a host rate of 44100 Hz both directions copy.
//
// setSampleRate and setBlockSize reallocate the buffers: main thread, only while no block is
// converted (hosts announce rates and sizes while processing is stopped). Processing never
// allocates. The converter reports no latency of its own; an effect adds the delay it measures
// (2 samples per converting direction at its source rate, the backward ring lead of d + 1 host
// samples, and the low-pass's group delay where it runs) to the latency it reports.
class libFXToolSampleRateConverter
{
public:
    static constexpr float kInnerSampleRate = 44100.0f;

    explicit libFXToolSampleRateConverter(int channels);   // 0 or less gives 2
    ~libFXToolSampleRateConverter();
    libFXToolSampleRateConverter(const libFXToolSampleRateConverter&) = delete;
    libFXToolSampleRateConverter& operator=(const libFXToolSampleRateConverter&) = delete;

    // A rate of 1 or less is ignored (the old rate stays); either way the converters restart.
    void setSampleRate(float hostRate);
    // A rate of 1 or less is ignored (the old rate stays); either way the converters restart for
    // the current rates and the buffers are sized for them.
    void setInnerSampleRate(float innerRate);
    // A size of 0 or less is ignored. The inner block is trunc(size x inner rate / host rate + 32).
    void setBlockSize(int hostBlock);
    // Clears the signal memory: the channel buffers, every history, ring and filter state. Rates,
    // read positions and filter coefficients stay. Audio thread allowed (an effect's reset); takes no lock.
    void mute();

    // Audio thread: n host frames per channel in; answers the inner frame count. A count above the
    // announced host block size is clamped to it, so the buffers are never overrun.
    int processForward(float** in, int n);
    // Audio thread: the last inner frames of channels C..2C-1 out as the last host frame count.
    void processBackward(float** out);

    Tarsis::CNChannelBuffer& getChannelBuffers() { return mChannelBuffers; }
    float** getInputChannels() const;    // channels 0..C-1: the engine's input
    float** getOutputChannels() const;   // channels C..2C-1: the engine's output

    int getChannelCount() const { return mChannelCount; }
    float getHostSampleRate() const { return mHostRate; }
    float getInnerSampleRate() const { return mInnerRate; }
    int getHostBlockSize() const { return mHostBlockSize; }
    int getInnerBlockSize() const { return mInnerBlockSize; }
    int getLastHostFrameCount() const { return mLastHostFrames; }
    int getLastInnerFrameCount() const { return mLastInnerFrames; }
    const CSampleRateConvert_32* getForwardConverter(int channel) const;
    const CSampleRateConvert_32* getBackwardConverter(int channel) const;

private:
    void restart();   // new rates into every converter, then resizeBuffers()
    void resizeBuffers();

    int mChannelCount = 2;
    Tarsis::CNChannelBuffer mChannelBuffers;
    float mHostRate = 44100.0f;
    float mInnerRate = kInnerSampleRate;
    int mLastHostFrames = 512;
    int mLastInnerFrames = 512;
    int mHostBlockSize = 1024;
    int mInnerBlockSize = 1024;
    std::unique_ptr<CSampleRateConvert_32[]> mForward;
    std::unique_ptr<CSampleRateConvert_32[]> mBackward;
};

}   // namespace libFX
