// The Quarvo Spreadmix bundle through our VST 3 test host: parameters, sound, state, and the range
// changes the host hears of from its run loop, never from inside processing.
#include "CHostPlugFrame.h"
#include "CVst3Plugin.h"

#include "../../../support/BypassSwitchSteps.h"
#include "Vst3StereoWidth.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TarsisTestHost;

TEST(SpreadmixVst3HostTest, LoadsProcessesRestoresAndAnnouncesRangeChangesFromItsRunLoop)
{
    CVst3Module module(TARSIS_SPREADMIX_BUNDLE);
    ASSERT_TRUE(module.isLoaded()) << module.error();
    CVst3Plugin plugin(module, classIdFor("QspX"));
    ASSERT_TRUE(plugin.isValid());
    CHostPlugFrame runLoop;
    plugin.handler.runLoop = &runLoop;
    plugin.application.runLoop = &runLoop;
    ASSERT_EQ(plugin.initialize(), kResultOk);

    // The automatable rows in table order (the band count is not one), then the shell's.
    std::vector<int64_t> tags;
    for (const char* title : {"Mix", "Split Frequency 1", "Split Frequency 3", "Slope", "Side Level B1",
                              "Gain B4", "Input Gain"}) {
        tags.push_back(plugin.findParameter(title));
        EXPECT_GE(tags.back(), 0) << title;
    }
    for (size_t i = 1; i < tags.size(); ++i) {
        EXPECT_LT(tags[i - 1], tags[i]) << i;
    }
    EXPECT_EQ(plugin.findParameter("Band Count"), -1);

    ASSERT_EQ(plugin.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(plugin.setActive(true), kResultOk);
    runLoop.fireTimers();
    plugin.handler.calls.clear();

    // Side levels at 0 on every band make the output mono.
    CParameterChanges changes;
    for (const char* title : {"Side Level B1", "Side Level B2", "Side Level B3", "Side Level B4"}) {
        changes.add(static_cast<ParamID>(plugin.findParameter(title)), 0, 0.0);
    }
    EXPECT_LT(renderWidth(plugin, 24000, 12000, &changes), 1e-6f);
    EXPECT_TRUE(plugin.handler.calls.empty());

    // Automating split 2 moves the bounds of splits 1 and 3: nothing reaches the host while the
    // block runs; the run loop's next tick tells it once.
    CParameterChanges split;
    split.add(static_cast<ParamID>(plugin.findParameter("Split Frequency 2")), 0, 0.2);
    renderWidth(plugin, 512, 0, &split);
    EXPECT_TRUE(plugin.handler.calls.empty());
    EXPECT_GE(runLoop.fireTimers(), 1);
    ASSERT_EQ(plugin.handler.calls.size(), 1u);
    EXPECT_EQ(plugin.handler.calls[0].what, "restart");
    EXPECT_EQ(plugin.handler.calls[0].id, int64_t(kParamValuesChanged | kParamTitlesChanged));
    plugin.handler.calls.clear();
    runLoop.fireTimers();
    EXPECT_TRUE(plugin.handler.calls.empty());

    const std::vector<uint8_t> state = plugin.saveState();
    ASSERT_FALSE(state.empty());
    CVst3Plugin second(module, classIdFor("QspX"));
    ASSERT_TRUE(second.isValid());
    ASSERT_EQ(second.initialize(), kResultOk);
    ASSERT_EQ(second.loadState(state), kResultOk);
    ASSERT_EQ(second.setup(48000.0, 512), kResultOk);
    ASSERT_EQ(second.setActive(true), kResultOk);
    for (const char* title : {"Split Frequency 1", "Split Frequency 2", "Side Level B3", "Mix"}) {
        const auto tag = static_cast<ParamID>(plugin.findParameter(title));
        EXPECT_DOUBLE_EQ(second.controller()->getParamNormalized(tag),
                         plugin.controller()->getParamNormalized(tag))
            << title;
    }
    EXPECT_LT(renderWidth(second, 24000, 12000), 1e-6f);
    second.setActive(false);
    second.terminate();
    plugin.setActive(false);
    plugin.terminate();
    plugin.handler.runLoop = nullptr;
    plugin.application.runLoop = nullptr;
}

// Bypass switched while a tone plays cross-fades: the engine keeps running under the plug-in
// class's fade instead of jumping to the input on its own.
TEST(SpreadmixVst3HostTest, BypassSwitchedWhilePlayingDoesNotClick)
{
    const TestSignals::BypassSteps steps = TestSignals::bypassSwitchStepsOf(TARSIS_SPREADMIX_BUNDLE, "QspX");
    EXPECT_LE(steps.atSwitch, 1.5f * steps.steady + 0.01f) << "steady step " << steps.steady;
}
