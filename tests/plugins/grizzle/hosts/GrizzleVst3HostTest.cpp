// The Quarvo Grizzle bundle through our VST 3 test host: parameters, sound and state.
#include "CVst3Plugin.h"
#include "GrizzleTestSignals.h"

#include <gtest/gtest.h>

using namespace TarsisTestHost;

// Takes one plugin from loading through parameters, sound and saved state, then repeats the sound
// on a second plugin that knows only that state. Both come from the same module, which is declared
// first and so outlives them.
TEST(GrizzleVst3HostTest, LoadsFuzzesAndRestoresItsState)
{
    CVst3Module module(TARSIS_GRIZZLE_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qgrz"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    std::vector<int64_t> tags;
    for (const char* title :
         {"Mix", "Fuzz", "EQ 1 Freq", "EQ 1 Gain", "EQ 2 Freq", "EQ 2 Gain", "Input Gain"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    // The tags must rise in the order of the titles, which puts the shell's Input Gain after the
    // six effect rows.
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }

    ASSERT_EQ(plugin.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    // Full fuzz: a quiet sine becomes a square at half scale once the fuzz has glided there.
    CParameterChanges changes;
    const auto fuzz = static_cast<ParamID>(plugin.findParameter("Fuzz"));
    // The change is normalised, so 1.0 is fuzz 500, and it applies from the first sample. The peak
    // is taken from 38400, 0.8 s in at 48 kHz, to leave the glide out.
    changes.add(fuzz, 0, 1.0);
    const std::vector<float> quiet = GrizzleTest::sine(200.0, 0.01, 48000.0, 48000).left;
    EXPECT_NEAR(GrizzleTest::peak(plugin.renderLeft(quiet, 512, &changes), 38400), 0.5f, 1e-3f);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qgrz"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    // The state goes in before setup and activation, so it has to survive both.
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(fuzz), 1.0);
    EXPECT_EQ(second.saveState(), state);
    // No parameter changes are passed this time: the half-scale peak can only come from the loaded
    // state.
    EXPECT_NEAR(GrizzleTest::peak(second.renderLeft(quiet, 512), 38400), 0.5f, 1e-3f);
    // Each plugin is deactivated before it is terminated, the reverse of the order it was started
    // in.
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}
