// The Grizzle's audio path allocates nothing: the whole plug-in instance playing while every
// parameter moves between blocks (the equalisers redesigned at their glide steps) and the host asks
// for resets.
#include "AllocationCounter.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CFXGrizzle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(GrizzleRealtimeTest, PlayingAndAutomatingAllocatesNothing)
{
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(48000.0f);
    plugin.setBlockSize(512);
    auto* effect = static_cast<Grizzle::CFXGrizzle*>(plugin.getEffect());

    std::vector<float> inLeft(512), inRight(512), outLeft(512), outRight(512);
    for (size_t i = 0; i < inLeft.size(); ++i) {
        inLeft[i] = 0.5f * std::sin(0.05f * float(i));
        inRight[i] = -inLeft[i];
    }
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    Tarsis::AudioBusInformation buses(in, 1, out, 1, 512);
    plugin.processAudio(buses);   // first block: anything set up lazily is set up now

    AllocationCounter counter;
    for (int block = 0; block < 400; ++block) {
        effect->getParameterProperty(Grizzle::kMix)->setValue(float(block % 10) / 10.0f);
        effect->getParameterProperty(Grizzle::kFuzz)->setValue(float(block % 7) * 70.0f);
        effect->getParameterProperty(Grizzle::kEQ1Freq)->setValue(float(40 + 397 * (block % 40)));
        effect->getParameterProperty(Grizzle::kEQ1Gain)->setValue(float(block % 49 - 24));
        effect->getParameterProperty(Grizzle::kEQ2Freq)->setValue(float(16000 - 389 * (block % 41)));
        effect->getParameterProperty(Grizzle::kEQ2Gain)->setValue(float(24 - block % 49));
        if (block % 100 == 50) {
            plugin.reset();
        }
        plugin.processAudio(buses);
    }
    EXPECT_EQ(counter.allocations(), 0);
}
