// The Quarvo Prismel bundle through our VST 3 test host.
#include "CVst3Plugin.h"
#include "SignalHelpers.h"
#include "SweeplingHostSignals.h"
#include "Vst3Strings.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TarsisTestHost;
using namespace SweeplingHostTest;

namespace {

// Takes the bundle through its life in a host: load, initialize, set up, activate, render,
// deactivate and terminate. Impulses measure the latency, at 44100 Hz and, both processed and
// bypassed, at 96000 Hz. Sines measure the filter, with levelDb turning the tail of a rendered
// signal into the level of one frequency. The state saved by one plugin is loaded into a second
// one from the same module.
double levelDb(const std::vector<float>& signal, size_t begin, double hz)
{
    // Correlating a sine of amplitude A over N samples gives about A x N / 2, so the factor 2 / N
    // brings back A. Starting at begin keeps the latency and the filter's settling out of the
    // level.
    const double amplitude = 2.0 *
                             std::abs(HoldwaneTest::correlateAt(signal, begin, signal.size(), hz, 44100.0)) /
                             double(signal.size() - begin);
    // The small addend keeps the logarithm finite: pure silence reads as -240 dB.
    return 20.0 * std::log10(amplitude + 1e-12);
}

}   // namespace

TEST(PrismelVst3HostTest, LoadsFiltersAndRestoresItsState)
{
    CVst3Module module(TARSIS_PRISMEL_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("QPRM"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    // The 88 rows in table order, so each row's automation index is its number; the shell's after.
    EXPECT_EQ(plugin.controller()->getParameterCount(), 94);   // and the program list
    EXPECT_EQ(plugin.findParameter("LP Frequency 1"), 0);
    EXPECT_EQ(plugin.findParameter("Morph LFO Speed"), 17);
    EXPECT_EQ(plugin.findParameter("LFO 2 Offset"), 87);
    EXPECT_GE(plugin.findParameter("Bypass"), 88);
    String128 text;
    ASSERT_EQ(plugin.controller()->getParamStringByValue(71, 0.05, text), kResultOk);   // LFO 1 Speed, synced
    EXPECT_EQ(utf16ToUtf8(text), "16 Bars");

    ASSERT_EQ(plugin.setup(44100.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    const uint32 latency = plugin.processor()->getLatencySamples();
    EXPECT_GT(latency, 4096u);   // the effect's 4096 and the output limiter's look-ahead
    std::vector<float> out = plugin.renderLeft(impulse(12288), 512);
    EXPECT_EQ(peakIndex(out), latency);

    // Filter 1's low-pass at half its travel: about 689 Hz, with a brick wall above.
    CParameterChanges lowPass;
    lowPass.add(0, 0, 0.5);
    out = plugin.renderLeft(sine(32768, 3000.0, 44100.0), 512, &lowPass);
    // The level is taken relative to an amplitude of 0.25, about -12 dB, so the tone itself must
    // end below about -72 dB.
    EXPECT_LT(levelDb(out, 16384, 3000.0) - 20.0 * std::log10(0.25), -60.0);
    // No changes are passed here, so the filter must still stand where the previous render put it.
    out = plugin.renderLeft(sine(32768, 300.0, 44100.0), 512);
    EXPECT_NEAR(levelDb(out, 16384, 300.0) - 20.0 * std::log10(0.25), 0.0, 0.3);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("QPRM"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    // The second plugin has to take the state when it is initialized but neither set up nor
    // active.
    ASSERT_EQ(second.loadState(state), kResultOk);
    EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(0), 0.5);
    EXPECT_EQ(second.saveState(), state);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}

TEST(PrismelVst3HostTest, At96kHzTheLatencyHoldsProcessedAndBypassed)
{
    CVst3Module module(TARSIS_PRISMEL_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("QPRM"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    ASSERT_EQ(plugin.setup(96000.0, 1024), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    const uint32 latency = plugin.processor()->getLatencySamples();
    EXPECT_GT(latency, 8916u);   // round(4096 x 96000 / 44100), the converter and the look-ahead
    std::vector<float> out = plugin.renderLeft(impulse(16384), 1024);
    // The processed path passes the rate converter, so its peak may land one sample off. The
    // bypassed path below must hit the latency exactly.
    EXPECT_NEAR(double(peakIndex(out)), double(latency), 1.0);

    CParameterChanges bypass;
    bypass.add(static_cast<ParamID>(plugin.findParameter("Bypass")), 0, 1.0);
    // The silent run carries the bypass change and is longer than the latency, so the earlier
    // signal has left before the next impulse.
    plugin.renderLeft(std::vector<float>(16384, 0.0f), 1024, &bypass);
    out = plugin.renderLeft(impulse(16384), 1024);
    EXPECT_EQ(peakIndex(out), latency);
    EXPECT_FLOAT_EQ(out[latency], 1.0f);
    plugin.setActive(false);
    plugin.terminate();
}
