// The Quarvo Punchform bundle through our VST 3 test host: parameters, sound and state.
#include "CVst3Plugin.h"
#include "PunchformTestSignals.h"

#include <gtest/gtest.h>

using namespace TarsisTestHost;

// Checks the bundle's parameter titles, then plays a drum hit with band 1's attack boost at its
// lowest, sent as a parameter change along with the audio. The state saved afterwards goes into a
// second plugin, which must report the same value, save the same bytes and shape the hit alike.
TEST(PunchformVst3HostTest, LoadsShapesAHitAndRestoresItsState)
{
    CVst3Module module(TARSIS_PUNCHFORM_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qpnf"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    std::vector<int64_t> tags;
    for (const char* title :
         {"Split Frequency", "Band 1 Enabled", "Band 2 Enabled", "Band 1 Solo", "Band 2 Solo",
          "Band 1 Sensitivity", "Band 2 Sensitivity", "Band 1 Attack Boost", "Band 2 Attack Boost",
          "Band 1 Sustain Boost", "Band 2 Sustain Boost", "Input Gain"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    // Strictly rising tags pin the order of the titles above and rule out two titles sharing a
    // tag.
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }
    EXPECT_LT(plugin.findParameter("Link Attack Boost"), 0);

    ASSERT_EQ(plugin.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    const size_t latency = plugin.processor()->getLatencySamples();   // the limiter's look-ahead
    // Band 1's attack boost at -1: the hit's start is 12 dB down.
    CParameterChanges changes;
    const auto attack = static_cast<ParamID>(plugin.findParameter("Band 1 Attack Boost"));
    changes.add(attack, 0, 0.0);
    const std::vector<float> hit = PunchformTest::drumHits(24000, 48000.0, 12000, 100000).left;
    EXPECT_NEAR(PunchformTest::onsetChangeDb(hit, plugin.renderLeft(hit, 512, &changes), 12000, latency),
                -12.04, 0.05);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qpnf"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    // Loaded before setup and activation, so the second plugin starts its audio with the boost
    // already in place.
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(attack), 0.0);
    EXPECT_EQ(second.saveState(), state);
    // No parameter changes are passed this time, so the drop has to come from the loaded state.
    // The first plugin's latency serves again because both run at the same rate and block size.
    EXPECT_NEAR(PunchformTest::onsetChangeDb(hit, second.renderLeft(hit, 512), 12000, latency), -12.04, 0.05);
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
