// The converter is resized between blocks by owners that switch inner rates (oversampling factors):
// once sized for the largest rate, smaller rates, block sizes and mute allocate nothing.
#include "AllocationCounter.h"
#include "libFXToolSampleRateConverter.h"

#include <gtest/gtest.h>

#include <vector>

TEST(libFXToolSampleRateConverterRealtimeTest, SmallerRatesAndBlocksReuseTheBuffers)
{
    libFX::libFXToolSampleRateConverter converter(2);
    converter.setSampleRate(48000.0f);
    converter.setInnerSampleRate(16.0f * 48000.0f);
    converter.setBlockSize(512);

    std::vector<float> left(512, 0.25f), right(512, -0.25f);
    float* channels[2] = {left.data(), right.data()};
    AllocationCounter counter;
    for (float factor : {1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 2.0f}) {
        converter.setInnerSampleRate(factor * 48000.0f);
        for (int block : {512, 64, 300}) {
            converter.setBlockSize(block);
            converter.processForward(channels, block);
            converter.processBackward(channels);
        }
        converter.mute();
    }
    EXPECT_EQ(counter.allocations(), 0);

    // Growing beyond the first size still allocates, and the converter runs at the new size.
    {
        AllocationCounter growing;
        converter.setBlockSize(4096);
        EXPECT_GT(growing.allocations(), 0);
    }
    std::vector<float> longLeft(4096, 0.25f), longRight(4096, 0.25f);
    float* longChannels[2] = {longLeft.data(), longRight.data()};
    EXPECT_GT(converter.processForward(longChannels, 4096), 4096);
}
