// The Hallora's audio path allocates nothing: processing, parameter changes from the audio thread
// (the engine's delay lengths are recomputed there), tempo changes and reset. This program counts
// the C allocator's calls (it is built without sanitisers, which own them).
#include "AllocationCounter.h"
#include "CFXHallora.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Hallora;

namespace {

void processBlocks(CFXHallora& effect, int blocks, int frames)
{
    static std::vector<float> left(1024), right(1024);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = std::sin(0.05f * static_cast<float>(i));
        right[i] = -left[i];
    }
    float* channels[2] = {left.data(), right.data()};
    Tarsis::CHostTimeInfo time;
    for (int b = 0; b < blocks; ++b) {
        effect.process(channels, channels, time, frames);
    }
}

}   // namespace

TEST(CFXHalloraRealtimeTest, TheAudioPathAllocatesNothing)
{
    for (float rate : {44100.0f, 96000.0f}) {
        SCOPED_TRACE(rate);
        CFXHallora effect;
        effect.setSampleRate(rate);
        effect.setBlockSize(256);
        processBlocks(effect, 4, 256);
        AllocationCounter counter;
        for (int row :
             {kSize, kDiffusion, kDecay, kModType, kModulation, kLowCut, kFilterMode, kPreDelaySync}) {
            effect.getParameterProperty(row)->setValue(effect.getParameterProperty(row)->getMin());
            processBlocks(effect, 2, 256);
            effect.getParameterProperty(row)->setValue(effect.getParameterProperty(row)->getMax());
            processBlocks(effect, 2, 256);
        }
        effect.setTempo(97.0f);
        effect.getSendModeProperty()->setValue(1.0f);
        effect.reset();
        processBlocks(effect, 2, 256);
        processBlocks(effect, 1, 1000);   // longer than announced: pieces
        EXPECT_EQ(counter.allocations(), 0);
    }
}
