// The Quarvo Semivo bundle through our VST 3 test host: parameters, latency, sound and state.
#include "CVst3Plugin.h"
#include "SemivoTestSignals.h"

#include <gtest/gtest.h>

using namespace TarsisTestHost;
using SemivoTest::Stereo;

namespace {

// Checks parameters, latency, automation and state through the host interfaces, with render()
// feeding the signals block by block. The test sets up and activates an instance before any sound,
// then loads its state into a second one. The lambda holds changes by reference, so clearing it
// after the first process call lasts for the remaining blocks; otherwise each block would send the
// same automation again.
Stereo render(CVst3Plugin& plugin, const Stereo& input, int32 block, CParameterChanges* changes = nullptr)
{
    return TestTones::renderBlocks(
        [&plugin, &changes](float** in, float**, float** out, int frames, float*) {
            EXPECT_EQ(plugin.process(in, out, frames, changes), kResultOk);
            changes = nullptr;   // host automation arrives with the first block
        },
        input, nullptr, block);
}

}   // namespace

TEST(SemivoVst3HostTest, LoadsProcessesWithItsLatencyAndRestoresItsState)
{
    CVst3Module module(TARSIS_SEMIVO_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qsmv"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    std::vector<int64_t> tags;
    for (const char* title : {"Transpose", "Fine", "Mix", "Grain Size", "Feedback", "Transpose Steps",
                              "Pitch Modifier", "Input Gain"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    // Strictly rising tags also prove that no two titles found the same parameter.
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }

    ASSERT_EQ(plugin.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    // Read after setup, since the latency depends on the rate: 0.2 s at 48 kHz are 9600 frames.
    const uint32 latency = plugin.processor()->getLatencySamples();
    EXPECT_EQ(latency, 9600u + 97u);   // 200 ms and the limiter's look-ahead
    const Stereo pulse = SemivoTest::stereoOf(SemivoTest::impulse(12000, 0.5f));
    Stereo out = render(plugin, pulse, 512);
    EXPECT_EQ(SemivoTest::peakIndex(out.left), latency);
    EXPECT_EQ(SemivoTest::peakIndex(out.right), latency);

    // Host automation: Mix at 0 leaves the input, delayed by the same latency.
    CParameterChanges changes;
    const auto mix = static_cast<ParamID>(plugin.findParameter("Mix"));
    changes.add(mix, 0, 0.0);
    out = render(plugin, pulse, 512, &changes);
    EXPECT_EQ(SemivoTest::peakIndex(out.left), latency);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qsmv"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    // Loaded before setup and activation, so the restored values must survive both.
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    // Mix reached the first instance as automation in process(), so the zero here shows that
    // automated values are saved and that the second controller learns them.
    EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(mix), 0.0);
    EXPECT_EQ(second.saveState(), state);
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
