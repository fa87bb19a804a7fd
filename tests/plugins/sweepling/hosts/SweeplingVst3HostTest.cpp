// The Quarvo Sweepling bundle through our VST 3 test host.
#include "CVst3Plugin.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using namespace TarsisTestHost;
using namespace SweeplingHostTest;

namespace {

// Every block must be taken.
CVst3Plugin::Rendered render(CVst3Plugin& plugin, const std::vector<float>& input, int32 block,
                             CParameterChanges* changes = nullptr)
{
    // Without changes the plug-in keeps its current values. The check below is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    CVst3Plugin::Rendered out = plugin.render(input, block, changes);
    EXPECT_EQ(out.result, kResultOk);
    return out;
}

}   // namespace

TEST(SweeplingVst3HostTest, LoadsProcessesAndRestoresItsState)
{
    CVst3Module module(TARSIS_SWEEPLING_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qswp"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);

    // The automatable rows in table order, then the shell's five.
    std::vector<int64_t> tags;
    // A sample of titles from the start, middle and end of the list; a missing one gives -1 and is
    // named in the failure.
    for (const char* title : {"Mix", "Lowpass Cutoff", "Pan", "LFO1 Synced Rate", "LFO2 To EQ2 Q", "Aut 2",
                              "Input Gain", "Bypass"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    // Strictly rising tags prove the order and that no two titles share a tag; gaps between them
    // are allowed.
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }
    // These two must not be offered to the host at all, hence the -1.
    EXPECT_EQ(plugin.findParameter("Time Offset"), -1);
    EXPECT_EQ(plugin.findParameter("Env1 Length"), -1);

    ASSERT_EQ(plugin.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    // Read after setup and activation, when the sample rate is known, and compared with the
    // impulse's peak: the impulse is at sample 0, so peak index and latency must match on both
    // channels.
    const uint32 latency = plugin.processor()->getLatencySamples();
    EXPECT_GT(latency, 0u);   // the output limiter's look-ahead
    CVst3Plugin::Rendered out = render(plugin, impulse(4096), 512);
    EXPECT_EQ(peakIndex(out.left), latency);
    EXPECT_EQ(peakIndex(out.right), latency);

    // Host automation of the low-pass cut-off damps a high sine.
    CParameterChanges changes;
    // The normalised 0.1 travels with the rendered audio instead of being set on the controller.
    changes.add(static_cast<ParamID>(plugin.findParameter("Lowpass Cutoff")), 0, 0.1);
    out = render(plugin, sine(48000, 8000.0, 48000.0), 512, &changes);
    EXPECT_LT(absMaxFrom(out.left, 24000), 0.01f);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qswp"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    // Loaded before setup and activation, so the values must also survive both calls.
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    // The restored instance holds the first one's values and filters as it did.
    for (const char* title : {"Mix", "Lowpass Cutoff", "Pan", "LFO1 Synced Rate"}) {
        // The tag is looked up in the first instance and used on both, which works because they
        // are of the same class.
        const auto tag = static_cast<ParamID>(plugin.findParameter(title));
        EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(tag),
                         plugin.controller()->getParamNormalized(tag))
            << title;
    }
    // The loop above only shows that both instances agree; this pins the shared value to the
    // automated 0.1.
    EXPECT_NEAR(
        second.controller()->getParamNormalized(static_cast<ParamID>(plugin.findParameter("Lowpass Cutoff"))),
        0.1, 1e-6);
    // No changes are passed here, so the damping can only come from the loaded state.
    out = render(second, sine(48000, 8000.0, 48000.0), 512);
    EXPECT_LT(absMaxFrom(out.left, 24000), 0.01f);
    // Each instance is deactivated before it is terminated, and both are finished while the
    // module, declared first and so destroyed last, is still loaded.
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
