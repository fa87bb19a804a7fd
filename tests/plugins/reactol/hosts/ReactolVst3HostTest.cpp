// The Quarvo Reactol bundle through our VST 3 test host: parameters, the reported latency with and
// without bypass at two rates, and the state.
#include "CVst3Plugin.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

using namespace TarsisTestHost;
using namespace SweeplingHostTest;

namespace {

// Runs the bundle through two checks: that an impulse comes out at the reported latency, processed
// and bypassed, and that a saved state carries the parameters into a second instance. Both feed
// audio through renderLeft, which sends the same signal to both channels block by block and
// returns the left output. Parameter changes go in with the first block, so they reach the plug-in
// through processing, as a host would send them. Each plug-in is initialised, set up and activated
// before it processes, and deactivated before it is terminated.
std::vector<float> renderLeft(CVst3Plugin& plugin, std::vector<float> input, int32 block,
                              CParameterChanges* changes = nullptr)
{
    std::vector<float> left(input.size()), right(input.size());
    std::vector<float> inRight = input;
    for (size_t at = 0; at < input.size(); at += size_t(block)) {
        // The last block may be shorter: 1000 samples in blocks of 512 give 512 and then 488, so
        // the pointers never run past the vectors.
        const auto n = int32(std::min<size_t>(size_t(block), input.size() - at));
        float* in[2] = {input.data() + at, inRight.data() + at};
        float* outs[2] = {left.data() + at, right.data() + at};
        EXPECT_EQ(plugin.process(in, outs, n, at == 0 ? changes : nullptr), kResultOk);
    }
    return left;
}

}   // namespace

TEST(ReactolVst3HostTest, LatencyHoldsProcessedAndBypassedAtBothRates)
{
    CVst3Module module(TARSIS_REACTOL_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    for (double rate : {44100.0, 48000.0}) {
        SCOPED_TRACE(rate);
        CVst3Plugin plugin(module, classIdFor("QRCT"));
        ASSERT_TRUE(plugin.isValid());
        ASSERT_EQ(plugin.initialize(), kResultOk);
        for (const char* title : {"Fingerprint Mix", "Boost Range", "Num Bands", "Input Gain", "Bypass"}) {
            EXPECT_GE(plugin.findParameter(title), 0) << title;
        }
        ASSERT_EQ(plugin.setup(rate, 512), kResultOk);
        ASSERT_EQ(plugin.setActive(true), kResultOk);
        // Asked after setup and activation, because the rate is known to the plug-in by then. The
        // same figure serves both the processed and the bypassed check.
        const uint32 latency = plugin.processor()->getLatencySamples();
        EXPECT_GT(latency, 16384u);   // the effect's 16384 and the output limiter's look-ahead

        // Processed at mix 0: the impulse at the reported latency, at the pass's level.
        std::vector<float> out = renderLeft(plugin, impulse(32768), 512);
        EXPECT_EQ(peakIndex(out), latency);
        EXPECT_NEAR(out[latency], 0.99291f, 1e-3f);

        // Bypassed: the input untouched, exactly as late.
        CParameterChanges bypass;
        bypass.add(static_cast<ParamID>(plugin.findParameter("Bypass")), 0, 1.0);
        // A run of silence carries the bypass change, so the impulse that follows meets a plug-in
        // that is already bypassed from its first sample.
        renderLeft(plugin, std::vector<float>(32768, 0.0f), 512, &bypass);
        out = renderLeft(plugin, impulse(32768), 512);
        EXPECT_EQ(peakIndex(out), latency);
        EXPECT_FLOAT_EQ(out[latency], 1.0f);
        plugin.setActive(false);
        plugin.terminate();
    }
}

TEST(ReactolVst3HostTest, StateRestoresTheParameters)
{
    CVst3Module module(TARSIS_REACTOL_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("QRCT"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    ASSERT_EQ(plugin.setup(44100.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    CParameterChanges changes;
    changes.add(static_cast<ParamID>(plugin.findParameter("Fingerprint Mix")), 0, 0.4);
    changes.add(static_cast<ParamID>(plugin.findParameter("Num Bands")), 0, 5.0 / 7.0);
    // The changes take effect through processing, so some audio has to run before the state is
    // saved. The four blocks of 512 samples do that.
    renderLeft(plugin, noise(2048), 512, &changes);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("QRCT"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    // The second instance is initialised but neither set up nor activated: loading a state has to
    // work without audio running.
    ASSERT_EQ(second.loadState(state), kResultOk);
    for (const char* title : {"Fingerprint Mix", "Boost Range", "Num Bands"}) {
        const auto tag = static_cast<ParamID>(plugin.findParameter(title));
        // Boost Range was not changed above, so for it this compares the value both instances
        // started with.
        EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(tag),
                         plugin.controller()->getParamNormalized(tag))
            << title;
    }
    EXPECT_EQ(second.saveState(), state);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
