// The Quarvo Curvex bundle through our VST 3 test host.
#include "CVst3Plugin.h"
#include "SweeplingHostSignals.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TarsisTestHost;
using namespace SweeplingHostTest;

TEST(CurvexVst3HostTest, LoadsShapesWithItsLatencyAndRestoresItsState)
{
    CVst3Module module(TARSIS_CURVEX_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qcrv"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    for (const char* title :
         {"Mix", "Oversampling", "Post Gain", "Filter", "Noisefloor Negative", "Input Gain"}) {
        EXPECT_GE(plugin.findParameter(title), 0) << title;
    }
    // The scale rows are for the editor only: hosts do not automate them.
    EXPECT_LT(plugin.findParameter("Scale Positive"), 0);

    for (double rate : {44100.0, 96000.0}) {
        SCOPED_TRACE(rate);
        ASSERT_EQ(plugin.setup(rate, 512), kResultOk);
        ASSERT_EQ(plugin.setActive(true), kResultOk);
        const uint32 latency = plugin.processor()->getLatencySamples();
        // 8 samples (12 at 96 kHz) and the limiter's look-ahead of 2 ms.
        EXPECT_EQ(latency, rate < 90000.0 ? 8u + 89u : 12u + 193u);
        // Every factor is padded to that latency. The 22 kHz end of the filter section stays in
        // the path and moves the impulse's peak by its group delay: up to a sample at 44.1 kHz,
        // two at 96 kHz.
        for (double factor : {0.0, 0.25, 0.5, 1.0}) {
            CParameterChanges changes;
            changes.add(static_cast<ParamID>(plugin.findParameter("Oversampling")), 0, factor);
            changes.add(static_cast<ParamID>(plugin.findParameter("Mix")), 0, 1.0);
            plugin.renderLeft(std::vector<float>(8192, 0.0f), 512, &changes);
            const std::vector<float> out = plugin.renderLeft(impulse(4096), 512);
            const double groupDelay = rate < 90000.0 ? 1.0 : 2.0;
            EXPECT_GE(double(peakIndex(out)), double(latency)) << factor;
            EXPECT_LE(double(peakIndex(out)), double(latency) + groupDelay) << factor;
        }
        plugin.setActive(false);
    }

    // Driven into the knee at 44.1 kHz: a 500 Hz sine at twice full scale comes out at post gain.
    ASSERT_EQ(plugin.setup(44100.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    CParameterChanges loud;
    loud.add(static_cast<ParamID>(plugin.findParameter("Post Gain")), 0, 0.0);   // -12 dB
    loud.add(static_cast<ParamID>(plugin.findParameter("Filter Position Pre")), 0, 1.0);
    plugin.renderLeft(std::vector<float>(8192, 0.0f), 512, &loud);
    const std::vector<float> out = plugin.renderLeft(sine(22050, 500.0, 44100.0, 2.0f), 512);
    EXPECT_NEAR(absMaxFrom(out, 4096), 0.2511886f, 0.01f);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qcrv"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    ASSERT_EQ(second.loadState(state), kResultOk);
    for (const char* title : {"Mix", "Oversampling", "Post Gain", "Filter Position Pre"}) {
        const auto tag = static_cast<ParamID>(plugin.findParameter(title));
        EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(tag),
                         plugin.controller()->getParamNormalized(tag))
            << title;
    }
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
