// The Curvex's audio path allocates nothing: factor changes, automated curve settings (whose tables
// the worker renders) and resets included. This program counts the C allocator's calls (it is built
// without sanitisers, which own them).
#include "AllocationCounter.h"
#include "CFXCurvex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Curvex;

namespace {

void processBlocks(CFXCurvex& effect, int blocks)
{
    static std::vector<float> left(256), right(256);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = 1.5f * std::sin(0.05f * static_cast<float>(i));
        right[i] = -left[i];
    }
    float* channels[2] = {left.data(), right.data()};
    Tarsis::CHostTimeInfo time;
    for (int b = 0; b < blocks; ++b) {
        effect.process(channels, channels, time, 256);
    }
}

}   // namespace

TEST(CFXCurvexRealtimeTest, AutomationOnTheAudioThreadAllocatesNothingThere)
{
    for (float rate : {44100.0f, 192000.0f}) {
        SCOPED_TRACE(rate);
        CFXCurvex effect;
        effect.setSampleRate(rate);
        effect.setBlockSize(256);
        processBlocks(effect, 4);
        for (float factor : {4.0f, 1.0f, 3.0f, 0.0f, 2.0f}) {
            {
                // The host's automation on the audio thread, between blocks.
                AllocationCounter counter;
                effect.getParameterProperty(kOversampling)->setValue(factor);
                processBlocks(effect, 3);
                effect.getParameterProperty(kSmoothPositive)->setValue(factor / 4.0f);
                effect.getParameterProperty(kNoiseNegative)->setValue(0.01f * (factor + 1.0f));
                effect.getParameterProperty(kLinkCurves)->setValue(factor > 2.0f ? 1.0f : 0.0f);
                effect.getParameterProperty(kFilter)->setValue(factor / 4.0f - 0.5f);
                processBlocks(effect, 3);
                effect.reset();
                processBlocks(effect, 2);
                EXPECT_EQ(counter.allocations(), 0) << factor;
            }
            effect.getEngine()->waitForShapeData();
            EXPECT_EQ(effect.getEngine()->getOversamplingFactor(),
                      OversamplingRatios[static_cast<int>(factor)]);
        }
    }
}
