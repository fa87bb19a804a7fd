// The distortion stages run on the audio thread, and the multiband one redesigns its splits there on
// every sample of a glide: processing must not allocate. This program counts the C allocator's calls
// (it is built without sanitisers, which own them).
#include "AllocationCounter.h"
#include "libFXDistortion.h"
#include "libFXMBDistortion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

TEST(DistortionRealtimeTest, ProcessingAndSplitGlidesAllocateNothing)
{
    // The counter itself sees an allocation.
    {
        AllocationCounter counter;
        void* volatile probe = malloc(16);
        free(probe);
        ASSERT_EQ(counter.allocations(), 1);
    }

    libFX::libFXMBDistortion multiband;
    libFX::libFXDistortion distortion;
    multiband.setSampleRate(48000.0f);
    for (int b = 0; b < 3; ++b) {
        multiband.setParameter(libFX::libFXMBDistortion::kDriveBand1 + b, 0.5f);
    }
    distortion.setParameter(libFX::libFXDistortion::kOutputGainDb, 0.0f);
    distortion.setParameter(libFX::libFXDistortion::kMix, 1.0f);
    std::vector<float> left(256), right(256), band0(256), band1(256);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = std::sin(0.05f * static_cast<float>(i));
        right[i] = -left[i];
    }
    float* channels[2] = {left.data(), right.data()};
    float* bandSum[2] = {band0.data(), band1.data()};

    AllocationCounter counter;
    // Targets jump while processing: both splits glide from 0 Hz, sample by sample.
    multiband.setParameter(libFX::libFXMBDistortion::kLowerSplitHz, 4726.3f);
    multiband.setParameter(libFX::libFXMBDistortion::kMiddleSplitHz, 6616.8f);
    int redesigningBlocks = 0;
    for (int block = 0; block < 8; ++block) {
        const double before = multiband.getCrossover().middleSplit().left().getCrossoverFrequency();
        multiband.process(channels, channels, 256, 0.0, bandSum);
        redesigningBlocks +=
            multiband.getCrossover().middleSplit().left().getCrossoverFrequency() != before ? 1 : 0;
        for (int algorithm = 0; algorithm < 3; ++algorithm) {
            distortion.setParameter(libFX::libFXDistortion::kAlgorithm, float(algorithm));
            distortion.process(channels, channels, 256, 0.0);
        }
    }
    EXPECT_EQ(counter.allocations(), 0);
    EXPECT_GE(redesigningBlocks, 4);
}
