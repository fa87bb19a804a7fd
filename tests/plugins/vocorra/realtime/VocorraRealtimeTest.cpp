// The Vocorra's audio path allocates nothing: the whole plug-in instance playing in its 44-frame
// sub-blocks with the transport running and stopped, every parameter moving between blocks, the
// tempo changing and the host asking for resets.
#include "AllocationCounter.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CFXVocorra.h"

#include <gtest/gtest.h>

#include <vector>

TEST(VocorraRealtimeTest, PlayingAndAutomatingAllocatesNothing)
{
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(48000.0f);
    plugin.setBlockSize(512);
    auto* effect = static_cast<Vocorra::CFXVocorra*>(plugin.getEffect());
    const long subBlock = plugin.getDesiredProcessBlockSize();
    ASSERT_EQ(subBlock, 44);

    std::vector<float> inLeft(512, 0.25f), inRight(512, -0.25f), outLeft(512), outRight(512);
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    Tarsis::AudioBusInformation buses(in, 1, out, 1, int(subBlock));
    buses.hostTime.tempo = 120.0f;
    buses.hostTime.playing = true;
    plugin.processAudio(buses);   // first block: anything set up lazily is set up now

    AllocationCounter counter;
    for (int block = 0; block < 400; ++block) {
        for (int row = 0; row < Vocorra::kNumParams; ++row) {
            if (row != Vocorra::kTimeOffset) {
                effect->getParameterProperty(row)->setValue_Normalized(float((block * 7 + row * 3) % 11) /
                                                                       10.0f);
            }
        }
        buses.hostTime.playing = block % 50 < 40;
        buses.hostTime.tempo = block % 100 < 50 ? 120.0f : 93.0f;
        buses.hostTime.samplePosition += double(subBlock);
        effect->setPlayState(block % 30 < 20);
        if (block % 100 == 50) {
            plugin.reset();
        }
        plugin.processAudio(buses);
    }
    EXPECT_EQ(counter.allocations(), 0);
}
