// The Quarvo Velumbra bundle through our VST 3 test host.
#include "CVst3Plugin.h"
#include "SignalHelpers.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TarsisTestHost;
using namespace SweeplingHostTest;

namespace {

// Every block must be taken.
std::vector<float> renderLeft(CVst3Plugin& plugin, const std::vector<float>& input, int32 block,
                              CParameterChanges* changes = nullptr)
{
    const CVst3Plugin::Rendered out = plugin.render(input, block, changes);
    EXPECT_EQ(out.result, kResultOk);
    return out.left;
}

}   // namespace

TEST(VelumbraVst3HostTest, LoadsProcessesAndRestoresItsState)
{
    CVst3Module module(TARSIS_VELUMBRA_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qvlb"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    for (const char* title : {"Mix", "FFT Size", "Split Frequency", "Lower Band Pitch Modifier",
                              "Vibrato Amount", "Input Gain", "Bypass"}) {
        EXPECT_GE(plugin.findParameter(title), 0) << title;
    }

    ASSERT_EQ(plugin.setup(44100.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    const uint32 latency = plugin.processor()->getLatencySamples();
    EXPECT_GT(latency, 4096u);   // the effect's 4096 and the output limiter's look-ahead
    // At mix 0 the dry path alone: the impulse comes out exactly at the reported latency.
    CParameterChanges dry;
    dry.add(static_cast<ParamID>(plugin.findParameter("Mix")), 0, 0.0);
    std::vector<float> out = renderLeft(plugin, impulse(8192), 512, &dry);
    EXPECT_EQ(peakIndex(out), latency);

    // An octave up on both bands: a 440 Hz tone comes out with its energy at 880 Hz.
    CParameterChanges shift;
    shift.add(static_cast<ParamID>(plugin.findParameter("Mix")), 0, 1.0);
    shift.add(static_cast<ParamID>(plugin.findParameter("Lower Band Transpose")), 0, 36.0 / 48.0);
    shift.add(static_cast<ParamID>(plugin.findParameter("Upper Band Transpose")), 0, 36.0 / 48.0);
    renderLeft(plugin, std::vector<float>(44100, 0.0f), 512, &shift);   // the transposition glides in
    out = renderLeft(plugin, sine(22050, 440.0, 44100.0), 512);
    const double at440 = std::abs(HoldwaneTest::correlateAt(out, 11025, out.size(), 440.0, 44100.0));
    const double at880 = std::abs(HoldwaneTest::correlateAt(out, 11025, out.size(), 880.0, 44100.0));
    EXPECT_GT(at880, 30.0 * at440);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qvlb"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    ASSERT_EQ(second.loadState(state), kResultOk);
    for (const char* title : {"Mix", "Lower Band Transpose", "Upper Band Transpose", "FFT Size"}) {
        const auto tag = static_cast<ParamID>(plugin.findParameter(title));
        EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(tag),
                         plugin.controller()->getParamNormalized(tag))
            << title;
    }
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}

TEST(VelumbraVst3HostTest, At96kHzTheLatencyHoldsProcessedAndBypassed)
{
    CVst3Module module(TARSIS_VELUMBRA_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qvlb"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    ASSERT_EQ(plugin.setup(96000.0, 1024), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    const uint32 latency = plugin.processor()->getLatencySamples();
    EXPECT_GT(latency, 8916u);   // round(4096 x 96000 / 44100), the converter and the look-ahead

    // The dry path through the converter spreads the impulse over a sample or two.
    CParameterChanges dry;
    dry.add(static_cast<ParamID>(plugin.findParameter("Mix")), 0, 0.0);
    std::vector<float> out = renderLeft(plugin, impulse(16384), 1024, &dry);
    EXPECT_NEAR(double(peakIndex(out)), double(latency), 1.0);

    // Bypassed, the input comes out untouched, exactly that late.
    CParameterChanges bypass;
    bypass.add(static_cast<ParamID>(plugin.findParameter("Bypass")), 0, 1.0);
    renderLeft(plugin, std::vector<float>(16384, 0.0f), 1024, &bypass);
    out = renderLeft(plugin, impulse(16384), 1024);
    EXPECT_EQ(peakIndex(out), latency);
    EXPECT_FLOAT_EQ(out[latency], 1.0f);
    plugin.setActive(false);
    plugin.terminate();
}
