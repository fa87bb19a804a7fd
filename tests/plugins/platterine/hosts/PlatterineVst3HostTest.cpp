// The Quarvo Platterine bundle through our VST 3 test host: parameters, sound without latency of its
// own, automation of a noise, and state.
#include "CVst3Plugin.h"

#include "../OrlempaTestSignals.h"

#include <gtest/gtest.h>

using namespace TarsisTestHost;
using PlatterineTest::Stereo;

namespace {

Stereo render(CVst3Plugin& plugin, Stereo input, int32 block, CParameterChanges* changes = nullptr)
{
    Stereo out(input.frames());
    for (size_t at = 0; at < input.frames(); at += size_t(block)) {
        const auto n = int32(std::min<size_t>(size_t(block), input.frames() - at));
        float* in[2] = {input.left.data() + at, input.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        EXPECT_EQ(plugin.process(in, outs, n, at == 0 ? changes : nullptr), kResultOk);
    }
    return out;
}

size_t peakIndex(const std::vector<float>& samples)
{
    size_t peak = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        peak = std::fabs(samples[i]) > std::fabs(samples[peak]) ? i : peak;
    }
    return peak;
}

}   // namespace

TEST(PlatterineVst3HostTest, LoadsProcessesAndRestoresItsState)
{
    CVst3Module module(TARSIS_PLATTERINE_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qplt"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    std::vector<int64_t> tags;
    for (const char* title : {"Mix", "Auto Off", "Input", "Hum Amount", "Scratch Low Cut", "Noise Type",
                              "Engine Speed", "Age Offset", "Rumble Position", "Input Gain"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }

    ASSERT_EQ(plugin.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    // The effect adds no latency, only the phase of its crossovers and band filters (on the dry part
    // too): an impulse comes out at the limiter's look-ahead, smeared over a few samples.
    const uint32 latency = plugin.processor()->getLatencySamples();
    Stereo pulse(12000);
    pulse.left[0] = pulse.right[0] = 0.5f;
    Stereo out = render(plugin, pulse, 512);
    EXPECT_NEAR(double(peakIndex(out.left)), latency + 2.0, 2.0);
    EXPECT_NEAR(double(peakIndex(out.right)), latency + 2.0, 2.0);
    EXPECT_EQ(PlatterineTest::absMax(out.left, 0, latency), 0.0f);

    // Host automation: the hum comes in on silence (a noise turned up plays on for a while).
    CParameterChanges changes;
    const auto hum = static_cast<ParamID>(plugin.findParameter("Hum Amount"));
    changes.add(hum, 0, 1.0);
    out = render(plugin, Stereo(24000), 512, &changes);
    EXPECT_GT(PlatterineTest::rms(out.left, 12000), 0.01);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qplt"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(44100.0, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(hum), 1.0);
    EXPECT_EQ(second.saveState(), state);
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
