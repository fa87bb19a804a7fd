// The Quarvo Hallora bundle through our VST 3 test host: parameters, latency at the host's rate,
// sound, state.
#include "CVst3Plugin.h"
#include "Vst3StereoWidth.h"

#include "../HalloraTestSignals.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TarsisTestHost;

namespace {

// Every block must be taken.
std::vector<float> renderLeft(CVst3Plugin& plugin, const std::vector<float>& input, int32 block,
                              CParameterChanges* changes = nullptr)
{
    // A failed block is recorded with EXPECT because ASSERT cannot be used in a function that
    // returns a value; the output is returned either way.
    const CVst3Plugin::Rendered out = plugin.render(input, block, changes);
    EXPECT_EQ(out.result, kResultOk);
    return out.left;
}

}   // namespace

// One plugin instance goes through both rates, then the mono render and the save, so each part
// starts from the parameters the part before it left. A second instance of the same module then
// loads the state.
TEST(HalloraVst3HostTest, LoadsProcessesAndRestoresItsState)
{
    CVst3Module module(TARSIS_HALLORA_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("QHlr"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    for (const char* title : {"Mix", "Pre Delay", "Pre Delay Synced", "Early/Tail Mix", "Modulation Type",
                              "Wet Gain", "Input Gain", "Bypass"}) {
        EXPECT_GE(plugin.findParameter(title), 0) << title;
    }
    EXPECT_EQ(plugin.findParameter("Send Mode"), -1);

    // The same instance is set up twice, and is deactivated at the end of each pass before the
    // next setup. The last pass leaves it at 48000, the rate the mono part below runs at.
    for (double rate : {96000.0, 48000.0}) {
        SCOPED_TRACE(rate);
        ASSERT_EQ(plugin.setup(rate, 512), kResultOk);
        ASSERT_EQ(plugin.setActive(true), kResultOk);
        // Dry only (law A at mix 0): the impulse comes out at the reported latency, the converter's
        // round trip and the output limiter's look-ahead.
        const uint32 latency = plugin.processor()->getLatencySamples();
        CParameterChanges dry;
        dry.add(static_cast<ParamID>(plugin.findParameter("Mix Mode")), 0, 0.0);
        dry.add(static_cast<ParamID>(plugin.findParameter("Mix")), 0, 0.0);
        // The changes travel with a block of silence, so they are already in force when the
        // impulse is rendered.
        renderLeft(plugin, std::vector<float>(8192, 0.0f), 512, &dry);
        const std::vector<float> out = renderLeft(plugin, HalloraTest::impulse(8192), 512);
        size_t peak = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            // Only a strictly larger sample moves the peak, so the first of equal ones wins.
            // Silent output leaves it at 0, which the latency checks below reject.
            peak = std::fabs(out[i]) > std::fabs(out[peak]) ? i : peak;
        }
        EXPECT_NEAR(double(peak), double(latency), 1.0);
        // More than 192 samples at 96000 and more than 96 at 48000, so a latency of zero fails.
        EXPECT_GT(latency, uint32(rate * 0.002));
        plugin.setActive(false);
    }

    // Wet only with the side turned off: a mono reverb of a stereo input.
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    CParameterChanges mono;
    mono.add(static_cast<ParamID>(plugin.findParameter("Mix")), 0, 1.0);
    mono.add(static_cast<ParamID>(plugin.findParameter("Stereo Level")), 0, 0.0);
    renderLeft(plugin, std::vector<float>(4096, 0.0f), 512, &mono);
    EXPECT_LT(renderWidth(plugin, 24000, 12000), 1e-5f);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    // Both instances share the module but not their parameters; the saved bytes are what links
    // them.
    CVst3Plugin second(module, classIdFor("QHlr"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    ASSERT_EQ(second.loadState(state), kResultOk);
    // The first three were changed above, while Decay was left alone and must match too.
    for (const char* title : {"Mix", "Stereo Level", "Mix Mode", "Decay"}) {
        const auto tag = static_cast<ParamID>(plugin.findParameter(title));
        EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(tag),
                         plugin.controller()->getParamNormalized(tag))
            << title;
    }
    // Setup and activation come after the load, so the render also shows that they keep the loaded
    // values.
    ASSERT_EQ(second.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    EXPECT_LT(renderWidth(second, 24000, 12000), 1e-5f);
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
