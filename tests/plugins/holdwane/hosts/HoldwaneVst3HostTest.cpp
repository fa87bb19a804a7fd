// The Quarvo Holdwane bundle through our VST 3 test host.
#include "CVst3Plugin.h"
#include "HoldwaneTestEngine.h"
#include "SignalHelpers.h"

#include <gtest/gtest.h>

using namespace TarsisTestHost;
using namespace HoldwaneTest;

namespace {

// Runs a whole signal through the plug-in in blocks, handing over parameter changes with the first
// block. The test below uses it to measure the latency with a pulse, to silence a tone by
// automation, and to confirm that a second instance loaded with the saved state is silent too.
// Each instance is initialized, set up and activated before it renders, and deactivated before it
// is terminated.
Stereo render(CVst3Plugin& plugin, Stereo input, int32 block, CParameterChanges* changes = nullptr)
{
    Stereo out(input.frames());
    for (size_t at = 0; at < input.frames(); at += size_t(block)) {
        // The last block may be shorter: 12000 frames in blocks of 512 end with one of 224.
        const auto n = int32(std::min<size_t>(size_t(block), input.frames() - at));
        float* in[2] = {input.left.data() + at, input.right.data() + at};
        float* outs[2] = {out.left.data() + at, out.right.data() + at};
        EXPECT_EQ(plugin.process(in, outs, n, at == 0 ? changes : nullptr), kResultOk);
    }
    return out;
}

}   // namespace

TEST(HoldwaneVst3HostTest, LoadsProcessesWithItsLatencyAndRestoresItsState)
{
    // Declared before both plug-ins, so it is destroyed after them.
    CVst3Module module(TARSIS_HOLDWANE_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qhld"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    std::vector<int64_t> tags;
    for (const char* title :
         {"Freeze", "Speed", "Time Env. Enable", "MiscEnv.4 Reducer", "Sequencer Resolution", "Input Gain"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    // The titles above are listed in the order their tags must rise, so a new title has to go in
    // at its place.
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }

    ASSERT_EQ(plugin.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    const uint32 latency = plugin.processor()->getLatencySamples();
    // 7708 x 48000 / 44100 is about 8390; the remaining 106 or so come from the other two stages.
    EXPECT_NEAR(latency, 8496, 1);   // 7708 at 44.1 kHz scaled, the converter and the limiter
    Stereo pulse(12000);
    pulse.left[0] = pulse.right[0] = 0.5f;
    Stereo out = render(plugin, pulse, 512);
    EXPECT_EQ(peakIndex(out.left), latency);
    EXPECT_EQ(peakIndex(out.right), latency);

    // Host automation: "Volume" at 0 silences the output once the change has run through.
    CParameterChanges changes;
    const auto volume = static_cast<ParamID>(plugin.findParameter("Volume"));
    changes.add(volume, 0, 0.0);
    out = render(plugin, Stereo::of(sine(440.0, 48000.0, 48000)), 512, &changes);
    // The first 20000 samples are skipped because sound from before the change may still be on its
    // way out.
    EXPECT_LT(absMax(out.left, 20000), 1e-4f);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qhld"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    // The state is loaded before setup and activation, so the volume is 0 from the first block and
    // the output below can be checked from sample 0.
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(volume), 0.0);
    out = render(second, Stereo::of(sine(440.0, 48000.0, 48000)), 512);
    EXPECT_LT(absMax(out.left), 1e-4f);
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
