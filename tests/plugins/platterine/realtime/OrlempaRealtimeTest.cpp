// The Platterine's audio path allocates nothing: the whole plug-in instance playing with every stage,
// noise and loop layer on while every row moves between blocks (types, places and low-cuts change,
// the age band and the wow glide), through quiet stretches that switch the noises off and on, and
// across host resets. The loops were converted when the rate was set.
#include "AllocationCounter.h"
#include "CBrimoral_TarsisPlugin.h"
#include "CFXOrlempa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using L = libFX::libFXOrlempa;

TEST(OrlempaRealtimeTest, PlayingAndAutomatingAllocatesNothing)
{
    CBrimoral_TarsisPlugin plugin(nullptr);
    plugin.setSampleRate(48000.0f);
    plugin.setBlockSize(512);
    auto* effect = static_cast<Platterine::CFXOrlempa*>(plugin.getEffect());

    std::vector<float> inLeft(512), inRight(512), outLeft(512), outRight(512);
    float* in[2] = {inLeft.data(), inRight.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    Tarsis::AudioBusInformation buses(in, 1, out, 1, 512);
    plugin.processAudio(buses);   // first block: anything set up lazily is set up now

    AllocationCounter counter;
    for (int block = 0; block < 600; ++block) {
        const float phase = float(block % 37) / 37.0f;
        for (int row = 0; row < L::kNumParameters; ++row) {
            const Tarsis::ParameterPropertySetup& setup = Platterine::gOrlempaParams[row];
            float value =
                setup.minimum + (setup.maximum - setup.minimum) * std::fmod(phase + 0.13f * row, 1.0f);
            if (row == L::kAutoOff) {
                value = block % 200 < 150 ? 1.0f : 0.0f;
            }
            effect->getParameterProperty(row)->setValue(value);
        }
        // Quiet stretches long enough for auto-off, then music again.
        const float level = block % 150 < 100 ? 0.3f : 0.0f;
        for (size_t i = 0; i < 512; ++i) {
            inLeft[i] = level * std::sin(0.05f * float(block * 512 + int(i)));
            inRight[i] = -inLeft[i];
        }
        if (block % 120 == 60) {
            plugin.reset();
        }
        plugin.processAudio(buses);
    }
    EXPECT_EQ(counter.allocations(), 0);
}
