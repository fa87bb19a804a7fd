// The Semivo's audio path allocates nothing: the whole plug-in instance playing in 1 ms sub-blocks
// while every parameter moves between them, the anti-alias switch flips and the host asks for resets.
#include "AllocationCounter.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CFXSemivo.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SemivoRealtimeTest, PlayingAndAutomatingAllocatesNothing)
{
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(48000.0f);
    plugin.setBlockSize(512);
    auto* effect = static_cast<Semivo::CFXSemivo*>(plugin.getEffect());
    const long subBlock = plugin.getDesiredProcessBlockSize();
    ASSERT_EQ(subBlock, 48);

    std::vector<float> inLeft(512, 0.25f), inRight(512, -0.25f), outLeft(512), outRight(512);
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    Tarsis::AudioBusInformation buses(in, 1, out, 1, int(subBlock));
    plugin.processAudio(buses);   // first block: anything set up lazily is set up now

    AllocationCounter counter;
    for (int block = 0; block < 400; ++block) {
        effect->getParameterProperty(Semivo::kTranspose)->setValue(float(block % 49 - 24) + 0.3f);
        effect->getParameterProperty(Semivo::kTransposeSteps)->setValue(block % 60 < 30 ? 1.0f : 0.0f);
        effect->getParameterProperty(Semivo::kGrainSize)->setValue(float(5 + block % 196));
        effect->getParameterProperty(Semivo::kFeedback)->setValue(float(block % 10) / 10.0f);
        effect->getParameterProperty(Semivo::kPitchMod)->setValue(float(block % 7) - 3.0f);
        effect->setAntiAliasState(block % 40 < 20);
        if (block % 100 == 50) {
            plugin.reset();
        }
        plugin.processAudio(buses);
    }
    EXPECT_EQ(counter.allocations(), 0);
}
