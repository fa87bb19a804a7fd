// The Quarvo Centrix bundle through our VST 3 test host: parameters, sound and state.
#include "CVst3Plugin.h"

#include "../../../support/BypassSwitchSteps.h"
#include "Vst3StereoWidth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace TarsisTestHost;

TEST(CentrixVst3HostTest, LoadsProcessesAndRestoresItsState)
{
    CVst3Module module(TARSIS_CENTRIX_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("Qcnx"));
    ASSERT_TRUE(plugin.isValid());
    ASSERT_EQ(plugin.initialize(), kResultOk);
    std::vector<int64_t> tags;
    for (const char* title :
         {"Mix", "Split Frequency", "Slope", "Listen Mono Signal", "Stereo Level", "Input Gain"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }
    ASSERT_EQ(plugin.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    EXPECT_GT(renderWidth(plugin, 4096, 0), 0.1f);

    // Stereo level 0: the high band joins the mono low band.
    CParameterChanges changes;
    changes.add(static_cast<ParamID>(plugin.findParameter("Stereo Level")), 0, 0.0);
    EXPECT_LT(renderWidth(plugin, 24000, 12000, &changes), 1e-6f);

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("Qcnx"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    const auto level = static_cast<ParamID>(plugin.findParameter("Stereo Level"));
    EXPECT_EQ(second.controller()->getParamNormalized(level), 0.0);
    EXPECT_LT(renderWidth(second, 8192, 0), 1e-6f);
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
}

// Bypass switched while a tone plays cross-fades: the engine keeps running under the plug-in
// class's fade instead of jumping to the input on its own.
TEST(CentrixVst3HostTest, BypassSwitchedWhilePlayingDoesNotClick)
{
    const TestSignals::BypassSteps steps = TestSignals::bypassSwitchStepsOf(TARSIS_CENTRIX_BUNDLE, "Qcnx");
    EXPECT_LE(steps.atSwitch, 1.5f * steps.steady + 0.01f) << "steady step " << steps.steady;
}
