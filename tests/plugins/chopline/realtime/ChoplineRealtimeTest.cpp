// The Chopline's audio path allocates nothing: the whole plug-in instance playing in 1 ms sub-blocks,
// with Length automated between them on the same thread (which narrows Offset's range and raises
// the news for the host), free run switched, and a transport that stops and starts.
#include "AllocationCounter.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CFXChopline.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ChoplineRealtimeTest, PlayingAndAutomatingAllocatesNothing)
{
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(48000.0f);
    plugin.setBlockSize(512);
    auto* effect = static_cast<Chopline::CFXChopline*>(plugin.getEffect());
    effect->getParameterProperty(Chopline::kMode)->setValue(1.0f);
    effect->getParameterProperty(Chopline::kShuffle)->setValue(0.5f);
    const long subBlock = plugin.getDesiredProcessBlockSize();
    ASSERT_EQ(subBlock, 48);

    std::vector<float> inLeft(512, 0.25f), inRight(512, -0.25f), outLeft(512), outRight(512);
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    Tarsis::AudioBusInformation buses(in, 1, out, 1, int(subBlock));
    buses.hostTime.tempo = 128.0f;
    plugin.processAudio(buses);   // first block: anything set up lazily is set up now

    AllocationCounter counter;
    for (int block = 0; block < 400; ++block) {
        buses.hostTime.playing = block % 100 < 80;
        effect->getParameterProperty(Chopline::kLength)->setValue(float(2 + block % 31));
        effect->getParameterProperty(Chopline::kSpeed)->setValue(float(block % 24));
        effect->getParameterProperty(Chopline::kFreeRun)->setValue(block % 50 < 10 ? 1.0f : 0.0f);
        plugin.processAudio(buses);
        buses.hostTime.advance(int(subBlock), 48000.0);
    }
    EXPECT_EQ(counter.allocations(), 0);
}
